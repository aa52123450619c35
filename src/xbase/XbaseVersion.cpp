// The table engine library; its parts arrive file by file.
namespace zev::xbase {
int engineVersion() { return 1; }
}  // namespace zev::xbase
