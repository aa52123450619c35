#include "SmtpTestServer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/FileIo.h"
#include "base/Platform.h"
#include "base/StringUtil.h"
#include "support/CommandRun.h"

namespace zev::mail::test {

namespace fs = std::filesystem;
using zev::test::commandOutput;
using zev::test::shellQuote;

namespace {

std::string readText(const fs::path& p) {
  auto bytes = readFileBytes(Platform::system(), p);
  return bytes ? *bytes : std::string();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty()) out.push_back(l);
  }
  return out;
}

}  // namespace

bool ReceivedMessage::envelopeHas(const std::string& line) const {
  for (const std::string& e : envelope) {
    if (e == line) return true;
  }
  return false;
}

SmtpTestServer::SmtpTestServer() {
  // A certificate authority of its own and a server certificate for the
  // name localhost (not for the address 127.0.0.1) signed by it.
  std::string d = shellQuote(dir_.path().string());
  commandOutput("cd " + d +
                " && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                " -keyout ca.key -out ca.pem -subj '/CN=ZevWin Test-CA' 2>&1"
                " && openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
                " -keyout server.key -out server.csr -subj '/CN=localhost' 2>&1"
                " && printf 'subjectAltName=DNS:localhost\\n' > san.cnf"
                " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2"
                " -extfile san.cnf -out server.pem 2>&1 >/dev/null");

  ProcessOptions options;
  options.args = {fs::path(ZEV_SOURCE_DIR "/scripts/smtp-test-server").string(),
                  "--folder",
                  dir_.path().string(),
                  "--cert",
                  (dir_ / "server.pem").string(),
                  "--key",
                  (dir_ / "server.key").string(),
                  "--user",
                  kUser,
                  "--password",
                  kPassword};
  auto pid = Platform::system().startProcess("/usr/bin/python3", options);
  if (!pid) {
    ADD_FAILURE() << pid.status().message();
    return;
  }
  pid_ = *pid;

  // The server writes its ports once it listens.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists(dir_ / "ports") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (const std::string& l : lines(readText(dir_ / "ports"))) {
    size_t eq = l.find('=');
    ports_[l.substr(0, eq)] = std::stoi(l.substr(eq + 1));
  }
  if (ports_.size() != 3) ADD_FAILURE() << "Der SMTP-Testserver ist nicht bereit: " << readText(dir_ / "ports");
}

SmtpTestServer::~SmtpTestServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    (void)Platform::system().waitProcess(pid_);
  }
}

int SmtpTestServer::port(SmtpSecurity security) const {
  const char* kind = security == SmtpSecurity::Plain ? "plain" : security == SmtpSecurity::Tls ? "smtps" : "starttls";
  auto it = ports_.find(kind);
  return it == ports_.end() ? 0 : it->second;
}

SmtpSettings SmtpTestServer::settings(SmtpSecurity security) const {
  SmtpSettings s;
  s.host = "localhost";
  s.port = port(security);
  s.security = security;
  s.userName = kUser;
  s.password = kPassword;
  s.caFile = caFile();
  s.timeoutSeconds = 10;
  return s;
}

void SmtpTestServer::answer(const std::string& controlLines) {
  std::ofstream(dir_ / "control", std::ios::binary | std::ios::trunc) << controlLines;
}

std::vector<ReceivedMessage> SmtpTestServer::messages() const {
  std::vector<ReceivedMessage> out;
  fs::path folder = dir_ / "messages";
  for (int n = 1;; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d", n);
    fs::path eml = folder / (std::string(name) + ".eml");
    if (!fs::exists(eml)) break;
    ReceivedMessage m;
    m.raw = readText(eml);
    m.envelope = lines(readText(folder / (std::string(name) + ".env")));
    fs::path decoded = dir_ / "decoded" / name;
    fs::remove_all(decoded);
    commandOutput("/usr/bin/python3 " + shellQuote(ZEV_SOURCE_DIR "/tests/mail/read_message.py") + " " +
                  shellQuote(eml.string()) + " " + shellQuote(decoded.string()));
    for (const std::string& l : lines(readText(decoded / "headers"))) {
      size_t colon = l.find(": ");
      m.headers[l.substr(0, colon)] = l.substr(colon + 2);
    }
    m.text = readText(decoded / "text");
    for (const std::string& l : lines(readText(decoded / "types"))) {
      size_t tab = l.find('\t');
      std::string file = l.substr(0, tab);
      m.attachmentTypes[file] = l.substr(tab + 1);
      m.attachments[file] = readText(decoded / "attachments" / file);
    }
    m.defects = std::stoi("0" + readText(decoded / "defects"));
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace zev::mail::test
