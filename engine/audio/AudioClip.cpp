/*
 * Turns a file's bytes into a clip whose length is worked out once, at construction. Load reads
 * the whole file and moves the bytes into the constructor, which runs WavLength over them.
 * WavLength walks the RIFF chunks with two little-endian readers that do no bounds checks, so it
 * compares sizes before it calls them.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/fs/Files.h"

namespace engine::audio {

namespace {

std::uint32_t ReadU32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::uint16_t ReadU16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                << 8);
}

} // namespace

// Members initialize in declaration order, so bytes_ must stay declared before length_, which is
// computed from it.
AudioClip::AudioClip(std::string name, std::string bytes)
    : name_(std::move(name)), bytes_(std::move(bytes)), length_(WavLength(bytes_)) {}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
  std::optional<std::string> bytes = fs::ReadFile(path);
  if (!bytes) return nullptr;
  return std::make_shared<AudioClip>(path.filename().string(), std::move(*bytes));
}

double AudioClip::WavLength(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return 0;
  std::uint64_t byteRate = 0;
  std::optional<std::uint64_t> dataSize;
  // Chunks: a four-letter id, a little-endian size, the body, a pad byte after an odd size.
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint64_t size = ReadU32(bytes, at + 4);
    const std::size_t body = at + 8;
    const std::uint64_t available = bytes.size() - body;
    if (id == "fmt " && size >= 16 && available >= 16) {
      const std::uint64_t sampleRate = ReadU32(bytes, body + 4);
      byteRate = ReadU32(bytes, body + 8);
      // A zero byte rate is rebuilt from the sample rate and the bytes per sample frame: 44100 * 4
      // = 176400.
      if (byteRate == 0) byteRate = sampleRate * ReadU16(bytes, body + 12);
    } else if (id == "data" && !dataSize) {
      dataSize = std::min(size, available);
    }
    // An odd size also skips its pad byte, so 5 moves on by 6. Stopping here keeps the next
    // position inside the bytes.
    if (size + (size & 1) >= available) break;
    at = body + static_cast<std::size_t>(size + (size & 1));
  }
  if (!dataSize || byteRate == 0) return 0;
  return static_cast<double>(*dataSize) / static_cast<double>(byteRate);
}

} // namespace engine::audio
