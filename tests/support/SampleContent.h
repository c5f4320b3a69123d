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

} // namespace test
