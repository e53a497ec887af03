#pragma once
// Sound files read as 16-bit PCM, a few frames at a time: WAV (integer PCM of 8 to 32 bits
// or 32/64-bit float, any number of channels, plain or extensible header) read here, Ogg
// Vorbis through libvorbisfile. The kind comes from the file's first bytes, not its name.
//
//   std::string error;
//   auto f = eng::assets::SoundFile::open("musica.ogg", &error);   // nullptr: see error
//   std::vector<int16_t> pcm(4096 * f->channels());
//   int64_t got = f->read(pcm.data(), 4096);                       // frames, 0 at the end
//   f->rewind();                                                   // again from the start
//
// The app needs no more than these two kinds (the asset builder writes WAV, the music is
// Ogg Vorbis); a general decoding library brings in encoders for half a dozen formats,
// about 1 MiB of code mapped into every run for nothing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace eng::assets {

class SoundFile {
 public:
  virtual ~SoundFile() = default;
  // Nothing, with the reason in error, when the file cannot be read, is of another kind
  // or its header makes no sense. A file whose header says it holds nothing opens (frames 0).
  static std::unique_ptr<SoundFile> open(const std::filesystem::path& file, std::string* error);

  int channels() const { return channels_; }
  int rate() const { return rate_; }  // frames per second
  // As the header says; a WAV whose data runs short of it counts what is there.
  int64_t frames() const { return frames_; }

  // Reads up to count frames, interleaved, into out (count * channels() values); returns
  // the frames read, 0 at the end of the sound (or on a read error).
  virtual int64_t read(int16_t* out, int64_t count) = 0;
  // Back to the first frame; false when the file cannot go back.
  virtual bool rewind() = 0;

 protected:
  int channels_ = 0;
  int rate_ = 0;
  int64_t frames_ = 0;
};

}  // namespace eng::assets
