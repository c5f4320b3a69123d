#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace test {

// A file of the test server's sample content, by its path under the content folder ("/fenkaria/native/...").
inline std::string ContentFile(const std::string& path) {
  std::ifstream in(std::string(FK_TESTSERVER_CONTENT) + path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A content text as the test server serves it: every "{{server}}" made the server's base URL.
inline std::string WithServer(std::string text, const std::string& baseUrl) {
  for (std::size_t at; (at = text.find("{{server}}")) != std::string::npos;) text.replace(at, 10, baseUrl);
  return text;
}

} // namespace test
