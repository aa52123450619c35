// Fontconfig and GLib keep caches for the life of the process that the leak
// checker reports at exit; they are not the program's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libglib-2.0.so\n";
}
