#include "mail/ContentType.h"

#include <utility>

#include "base/StringUtil.h"

namespace zev::mail {

std::string contentTypeForFileName(std::string_view fileName) {
  static const std::pair<std::string_view, std::string_view> kTypes[] = {
      {"htm", "text/html"},
      {"html", "text/html"},
      {"csv", "text/csv"},
      {"txt", "text/plain"},
      {"xml", "text/xml"},
      {"rtf", "application/rtf"},
      {"gif", "image/gif"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"jpe", "image/jpeg"},
      {"png", "image/png"},
      {"ico", "image/vnd.microsoft.icon"},
      {"mcf", "image/vasa"},
      {"ief", "image/ief"},
      {"wav", "audio/wav"},
      {"avi", "video/x-msvideo"},
      {"mpeg", "video/mpeg"},
      {"mpg", "video/mpeg"},
      {"mpe", "video/mpeg"},
      {"zip", "application/zip"},
      {"pdf", "application/pdf"},
      {"ppt", "application/vnd.ms-powerpoint"},
      {"ppz", "application/vnd.ms-powerpoint"},
      {"pps", "application/vnd.ms-powerpoint"},
      {"pot", "application/vnd.ms-powerpoint"},
      {"doc", "application/msword"},
      {"dot", "application/msword"},
      {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"xls", "application/vnd.ms-excel"},
      {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"odt", "application/vnd.oasis.opendocument.text"},
      {"ods", "application/vnd.oasis.opendocument.spreadsheet"},
  };
  size_t dot = fileName.rfind('.');
  if (dot != std::string_view::npos) {
    std::string ending = toLowerAscii(fileName.substr(dot + 1));
    for (const auto& [e, type] : kTypes) {
      if (ending == e) return std::string(type);
    }
  }
  return "application/octet-stream";
}

}  // namespace zev::mail
