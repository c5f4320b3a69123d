#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine::audio {

// A sound held in memory. There is no decoder: the bytes are kept as read, and
// the length comes from the header of a RIFF/WAVE file; any other format (MPEG
// audio among them) has length 0, which a source plays until it is stopped.
class AudioClip {
public:
  AudioClip(std::string name, std::string bytes);

  // The file's bytes as a clip named after the file; null when the file cannot be read.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);

  const std::string& Name() const { return name_; }
  // Seconds of sound; 0 when unknown.
  double Length() const { return length_; }
  const std::string& Bytes() const { return bytes_; }

  // The seconds of sound in a WAVE file's data chunk; 0 for anything that is
  // not a readable WAVE file. A data chunk that claims more bytes than the file
  // holds (a header written before the recording ended) counts what is there.
  static double WavLength(std::string_view bytes);

private:
  std::string name_;
  std::string bytes_;
  double length_ = 0;
};

} // namespace engine::audio
