// The MIME content type of an attachment, chosen by its file name's ending.
#pragma once

#include <string>
#include <string_view>

namespace zev::mail {

// "application/pdf" for "Brief.PDF"; "application/octet-stream" for endings
// without a type of their own. Endings compare without regard to case.
std::string contentTypeForFileName(std::string_view fileName);

}  // namespace zev::mail
