#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/Texture.h"

namespace test {

// Compares a picture with tests/fixtures/golden/<name>.png: each channel may
// differ by 8/255, and at most 0.5 % of the pixels by more. On a mismatch the
// actual picture and a difference picture (white where beyond) are written to
// the test's temp folder and named in the failure. FK_UPDATE_GOLDEN=1 writes
// the golden picture instead.
inline void ExpectMatchesGolden(const engine::gfx::Texture& actual, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path golden = fs::path(FK_FIXTURES_DIR) / "golden" / (name + ".png");
  auto write = [](const fs::path& path, const engine::gfx::Texture& texture) {
    std::ofstream out(path, std::ios::binary);
    out << engine::gfx::EncodePng(texture).value_or("");
  };
  if (const char* update = std::getenv("FK_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    write(golden, actual);
    return;
  }
  std::ifstream in(golden, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::optional<engine::gfx::Texture> expected = engine::gfx::DecodeImage(bytes);
  const fs::path actualPath = fs::path(::testing::TempDir()) / (name + "-actual.png");
  if (!expected) {
    write(actualPath, actual);
    ADD_FAILURE() << name << ": no golden picture " << golden << "; actual in " << actualPath;
    return;
  }
  if (expected->width != actual.width || expected->height != actual.height) {
    write(actualPath, actual);
    ADD_FAILURE() << name << ": " << actual.width << " x " << actual.height << ", golden " << expected->width << " x "
                  << expected->height << "; actual in " << actualPath;
    return;
  }
  engine::gfx::Texture difference(actual.width, actual.height, 0x000000ff);
  long beyond = 0;
  for (std::size_t i = 0; i < actual.pixels.size(); i += 4) {
    bool off = false;
    for (int c = 0; c < 4; ++c) off = off || std::abs(int(actual.pixels[i + c]) - int(expected->pixels[i + c])) > 8;
    if (!off) continue;
    ++beyond;
    for (int c = 0; c < 3; ++c) difference.pixels[i + c] = 255;
  }
  const long allowed = static_cast<long>(actual.pixels.size() / 4 * 5 / 1000);
  if (beyond > allowed) {
    const fs::path differencePath = fs::path(::testing::TempDir()) / (name + "-difference.png");
    write(actualPath, actual);
    write(differencePath, difference);
    ADD_FAILURE() << name << ": " << beyond << " pixels beyond 8/255 (at most " << allowed << "); actual in "
                  << actualPath << ", difference in " << differencePath;
  }
}

} // namespace test
