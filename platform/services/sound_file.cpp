// Ogg Vorbis decoding through stb_vorbis, with a check of the Ogg page structure first so that a
// file cut short is refused instead of playing its first half.
#include "platform/services/sound_file.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/base/json_io.h"
#include "platform/base/log.h"

// The decoder's implementation lives in this file only.
#include <stb/stb_vorbis.h>

namespace platform {
namespace {

// Each refusal leaves as a ContentError that begins with the file's path; SoundLibrary::Get
// catches it and logs the text.
[[noreturn]] void Refuse(const std::filesystem::path& file, const std::string& what) {
  throw ContentError(file.string() + ": " + what);
}

// Walks the Ogg pages: each must be whole, the stream must end on a page marked as its last.
void CheckOggPages(const std::vector<unsigned char>& bytes, const std::filesystem::path& file) {
  // The fixed part of an Ogg page header; the segment table follows it, one byte per segment.
  constexpr size_t kHeader = 27;
  size_t at = 0;
  bool last = false;
  int pages = 0;
  while (at < bytes.size()) {
    // The length is tested first, so the reads up to byte 26 stay inside the buffer. The
    // subtraction cannot wrap because the loop holds at below the size.
    if (bytes.size() - at < kHeader || bytes[at] != 'O' || bytes[at + 1] != 'g' ||
        bytes[at + 2] != 'g' || bytes[at + 3] != 'S') {
      if (pages == 0) Refuse(file, "not an Ogg Vorbis sound (no Ogg page at the start)");
      Refuse(file, "cut short or damaged after " + std::to_string(pages) + " Ogg pages");
    }
    const unsigned char flags = bytes[at + 5];
    const size_t segments = bytes[at + 26];
    // The segment table must be whole before the loop below reads it.
    if (bytes.size() - at < kHeader + segments)
      Refuse(file, "cut short in Ogg page " + std::to_string(pages + 1));
    size_t body = 0;
    // Each table byte is the length of one segment, and their sum is the page's body. Two segments
    // of 255 and 10 bytes give a body of 265 and a page of 27 + 2 + 265 = 294 bytes.
    for (size_t i = 0; i < segments; ++i) body += bytes[at + kHeader + i];
    const size_t size = kHeader + segments + body;
    if (bytes.size() - at < size)
      Refuse(file, "cut short in Ogg page " + std::to_string(pages + 1));
    // Bit 0x04 marks the last page of a stream.
    last = (flags & 0x04) != 0;
    at += size;
    ++pages;
    // Nothing may follow the last page, so a file with several Ogg streams one after the other is
    // refused too.
    if (last && at != bytes.size()) Refuse(file, "data after the end of the Ogg stream");
  }
  if (pages == 0) Refuse(file, "empty file, not a sound");
  // Catches a file cut exactly between two pages, where each remaining page is whole.
  if (!last) Refuse(file, "cut short: the Ogg stream has no final page");
}

}  // namespace

float SoundSamples::seconds() const {
  // Default or damaged values give 0 instead of a division by zero. Samples are counted over all
  // channels, so 88200 of them in stereo at 44100 Hz are 44100 frames, or one second.
  if (channels <= 0 || sampleRate <= 0) return 0.0f;
  return static_cast<float>(samples.size() / static_cast<size_t>(channels)) /
         static_cast<float>(sampleRate);
}

SoundSamples DecodeSoundFile(const std::filesystem::path& file) {
  std::error_code ec;
  // With the error_code overload a failed lookup does not throw; a missing file and a folder are
  // both refused here.
  if (!std::filesystem::is_regular_file(file, ec)) Refuse(file, "no such sound file");
  std::ifstream in(file, std::ios::binary);
  if (!in) Refuse(file, "cannot be read");
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
  // Must come before decoding, since the decoder may accept a shortened file and return just its
  // first part.
  CheckOggPages(bytes, file);
  int channels = 0;
  int rate = 0;
  short* decoded = nullptr;
  // The result counts frames, meaning samples per channel, and is negative on failure. The decoder
  // allocates the buffer, and this function has to free it.
  const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                              &channels, &rate, &decoded);
  if (frames < 0 || decoded == nullptr) {
    std::free(decoded);
    Refuse(file, "not an Ogg Vorbis sound (the decoder refused it)");
  }
  SoundSamples out;
  out.channels = channels;
  out.sampleRate = rate;
  out.samples.assign(decoded,
                     decoded + static_cast<size_t>(frames) * static_cast<size_t>(channels));
  // The samples are copied by now, so the buffer is freed before the checks below, which may
  // throw.
  std::free(decoded);
  if (channels < 1 || channels > 2 || rate <= 0) Refuse(file, "neither mono nor stereo");
  if (out.samples.empty()) Refuse(file, "holds no samples");
  return out;
}

SoundLibrary::SoundLibrary(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

// Returns an empty path for a name it refuses: an empty one, one that starts with '/', or one with
// a backslash or a "." or ".." part. "sounds/gate_gain" becomes sounds/gate_gain.ogg under the
// assets folder.
std::filesystem::path SoundLibrary::FileOf(const std::string& clip) const {
  if (clip.empty() || clip.front() == '/' || clip.find('\\') != std::string::npos) return {};
  const std::filesystem::path relative(clip);
  for (const auto& part : relative)
    if (part == ".." || part == ".") return {};
  return assetsDir_ / (clip + ".ogg");
}

const SoundSamples* SoundLibrary::Get(const std::string& clip) {
  auto found = clips_.find(clip);
  // A clip that failed before is found here as a null entry, so it is neither decoded nor logged a
  // second time, even if its file has been put right since.
  if (found != clips_.end()) return found->second.get();
  std::unique_ptr<SoundSamples> decoded;
  const std::filesystem::path file = FileOf(clip);
  if (file.empty()) {
    Log::Error("[Audio] The clip name \"" + clip +
               "\" is not a path under the assets folder; that sound stays silent");
  } else {
    try {
      decoded = std::make_unique<SoundSamples>(DecodeSoundFile(file));
    } catch (const ContentError& error) {
      Log::Error(std::string("[Audio] Sound refused, it stays silent: ") + error.what());
    }
  }
  // Stores the result whether or not decoding worked; null tells the caller that the clip has no
  // sound.
  return clips_.emplace(clip, std::move(decoded)).first->second.get();
}

}  // namespace platform
