#include "mail/MessageBuilder.h"

#include <fmt/format.h>
#include <openssl/rand.h>

#include <random>

#include "base/StringUtil.h"
#include "mail/ContentType.h"
#include "mail/MailDate.h"
#include "mail/MimeEncoding.h"

namespace zev::mail {

namespace {

constexpr size_t kLineMax = 78;

// Random hex digits for the message id and the boundary.
std::string randomHex(size_t bytes) {
  std::string raw(bytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1) {
    std::random_device device;
    for (char& c : raw) c = static_cast<char>(device());
  }
  std::string hex;
  for (char c : raw) hex += fmt::format("{:02x}", static_cast<unsigned char>(c));
  return hex;
}

// Control characters (a line break typed into a subject) would end the header
// line; they become blanks.
std::string headerText(std::string_view text) {
  std::string out(trim(text));
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  }
  return out;
}

// A header line of atoms separated by one blank; lines are folded before an
// atom that would pass 78 characters. An atom is never split.
class HeaderLine {
 public:
  explicit HeaderLine(std::string_view name) : text_(std::string(name) + ":"), column_(text_.size()) {}

  size_t roomOnLine() const { return column_ + 1 >= kLineMax ? 0 : kLineMax - column_ - 1; }

  void add(std::string_view atom) {
    if (atom.empty()) {  // a run of blanks in plain text
      text_ += ' ';
      ++column_;
      return;
    }
    if (column_ + 1 + atom.size() > kLineMax && !firstAtom_) {
      text_ += "\r\n";
      column_ = 0;
    }
    text_ += ' ';
    text_ += atom;
    column_ += 1 + atom.size();
    firstAtom_ = false;
  }
  void addAll(const std::vector<std::string>& atoms) {
    for (const std::string& a : atoms) add(a);
  }
  // Appends to the last atom without a blank (a comma after an address).
  void append(std::string_view text) {
    text_ += text;
    column_ += text.size();
  }
  std::string finish() const { return text_ + "\r\n"; }

 private:
  std::string text_;
  size_t column_;
  bool firstAtom_ = true;
};

// Free text of a header (the subject): plain words, or encoded words when it
// holds anything but printable ASCII.
void addText(HeaderLine& line, std::string_view text) {
  bool plain = isPlainHeaderText(text);
  std::vector<std::string> words = split(text, ' ');
  for (const std::string& w : words) {
    if (w.size() > kLineMax - 2) plain = false;  // could not be folded
  }
  if (plain) {
    line.addAll(words);
  } else {
    line.addAll(encodedWords(text, line.roomOnLine()));
  }
}

// A display name: plain words, one quoted string when it holds characters
// with a meaning in addresses, or encoded words.
std::vector<std::string> nameAtoms(std::string_view name) {
  if (name.empty()) return {};
  if (!isPlainHeaderText(name) || name.size() > kLineMax - 4) return encodedWords(name, 60, 60);
  if (name.find_first_of("()<>[]:;@\\,.\"") == std::string_view::npos) {
    std::vector<std::string> atoms;
    for (const std::string& w : split(name, ' ')) {
      if (!w.empty()) atoms.push_back(w);
    }
    return atoms;
  }
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return {quoted + "\""};
}

std::string addressHeader(std::string_view name, const std::vector<MailAddress>& list) {
  HeaderLine line(name);
  for (size_t i = 0; i < list.size(); ++i) {
    line.addAll(nameAtoms(headerText(list[i].displayName)));
    line.add("<" + list[i].address + ">");
    if (i + 1 < list.size()) line.append(",");
  }
  return line.finish();
}

// A parameter of a Content-Type or Content-Disposition line on a line of its
// own: name="plain", or the RFC 2047 form (name) or the RFC 2231 form
// (filename) for anything else.
std::string fileNameParameter(std::string_view param, std::string_view fileName, bool rfc2231) {
  bool plain = isPlainHeaderText(fileName) && fileName.find_first_of("\"\\") == std::string_view::npos &&
               fileName.size() + param.size() + 5 <= kLineMax;
  if (plain) return fmt::format(";\r\n {}=\"{}\"", param, fileName);
  if (!rfc2231) {
    std::string out = fmt::format(";\r\n {}=\"", param);
    std::vector<std::string> words = encodedWords(fileName, kLineMax - param.size() - 4, 74);
    for (size_t i = 0; i < words.size(); ++i) out += (i ? "\r\n " : "") + words[i];
    return out + "\"";
  }
  std::vector<std::string> pieces = rfc2231Pieces(fileName, 60);
  if (pieces.size() == 1) return fmt::format(";\r\n {}*={}", param, pieces[0]);
  std::string out;
  for (size_t i = 0; i < pieces.size(); ++i) out += fmt::format(";\r\n {}*{}*={}", param, i, pieces[i]);
  return out;
}

// The text part's transfer encoding: quoted-printable keeps German text
// readable; text that is mostly non-ASCII is shorter in Base64. The part ends
// with a line end of its own (in a multipart body the line end before the
// next boundary belongs to the boundary, so it comes on top).
std::string textPart(std::string_view text, bool multipart) {
  size_t nonAscii = 0;
  for (char c : text) nonAscii += static_cast<unsigned char>(c) >= 128;
  std::string out = "Content-Type: text/plain; charset=UTF-8\r\n";
  if (nonAscii * 3 > text.size())
    return out + "Content-Transfer-Encoding: base64\r\n\r\n" + base64Encode(withCrLf(text), 76);
  std::string body = quotedPrintableEncode(text);
  if (multipart || !body.ends_with("\r\n")) body += "\r\n";
  return out + "Content-Transfer-Encoding: quoted-printable\r\n\r\n" + body;
}

Status checkAddresses(const std::vector<MailAddress>& list) {
  for (const MailAddress& a : list) {
    if (!MailAddress::isValidAddress(a.address)) return MailAddress::invalid(a.address);
  }
  return Status::ok();
}

}  // namespace

Result<BuiltMessage> MessageBuilder::build(const MailMessage& m) {
  if (trim(m.from.address).empty()) return Status::invalid("Mailabsender From fehlt");
  if (m.to.empty() && m.cc.empty() && m.bcc.empty()) return Status::invalid("Mailempfaenger To fehlt");
  if (!MailAddress::isValidAddress(m.from.address)) return MailAddress::invalid(m.from.address);
  for (const auto* list : {&m.replyTo, &m.to, &m.cc, &m.bcc}) ZEV_RETURN_IF_ERROR(checkAddresses(*list));

  BuiltMessage built;
  built.envelopeFrom = m.envelopeFrom.empty() ? m.from.address : m.envelopeFrom;
  if (!MailAddress::isValidAddress(built.envelopeFrom)) return MailAddress::invalid(built.envelopeFrom);
  for (const auto* list : {&m.to, &m.cc, &m.bcc}) {
    for (const MailAddress& a : *list) {
      bool seen = false;
      for (const std::string& r : built.envelopeRecipients) seen = seen || equalsIgnoreCase(r, a.address);
      if (!seen) built.envelopeRecipients.push_back(a.address);
    }
  }

  DateTime now = platform_.now();
  std::string domain = m.from.address.substr(m.from.address.rfind('@') + 1);
  built.messageId = fmt::format("<{}{:02}{:02}{:02}.{}@{}>", now.date.toDtos(), now.hour(), now.minute(), now.second(),
                                randomHex(12), domain);

  std::string& out = built.text;
  out += "Date: " + rfc5322Date(now) + "\r\n";
  out += addressHeader("From", {m.from});
  if (!m.replyTo.empty()) out += addressHeader("Reply-To", m.replyTo);
  out += m.to.empty() ? "To: undisclosed-recipients:;\r\n" : addressHeader("To", m.to);
  if (!m.cc.empty()) out += addressHeader("Cc", m.cc);
  HeaderLine subject("Subject");
  addText(subject, headerText(m.subject));
  out += subject.finish();
  out += "Message-ID: " + built.messageId + "\r\n";
  out += "MIME-Version: 1.0\r\n";
  if (!m.mailer.empty()) {
    HeaderLine mailer("X-Mailer");
    addText(mailer, headerText(m.mailer));
    out += mailer.finish();
  }

  if (m.attachments.empty()) {
    out += textPart(m.text, false);
    return built;
  }

  std::string boundary = "=_ZevWin_" + randomHex(12);
  out += "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n\r\n";
  out += "--" + boundary + "\r\n" + textPart(m.text, true);
  for (const MailAttachment& a : m.attachments) {
    std::string type = a.contentType.empty() ? contentTypeForFileName(a.fileName) : a.contentType;
    std::string name = headerText(a.fileName);
    out += "--" + boundary + "\r\n";
    out += "Content-Type: " + type + fileNameParameter("name", name, false) + "\r\n";
    out += "Content-Disposition: attachment" + fileNameParameter("filename", name, true) + "\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += base64Encode(a.bytes, 76);
  }
  out += "--" + boundary + "--\r\n";
  return built;
}

}  // namespace zev::mail
