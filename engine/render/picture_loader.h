#pragma once
// Pictures read ahead of need on a worker thread. When a scene starts, the renderer queues
// every picture it names (hidden ones too: the next turn's, a card's back); the worker reads
// them in that order while the student plays, and the first draw of each takes its pixels
// and only uploads them. A turn change then costs the main thread an upload, not a decode.
//
//   PictureLoader loader;                        // the thread starts with the first queue
//   loader.prepare({{"dog", "sprites/dog.png"}});
//   if (auto px = loader.take("dog")) upload(*px);  // else: read it here, as before
//
// Memory is bounded: the pixels held and not yet taken stay within the budget (a picture
// that would go over it waits until the renderer takes others). A picture larger than
// `largest` bytes (a quarter of the budget unless set: a help page's big drawing would
// crowd out a turn's pictures) is left to the renderer's own loading. take() of a
// picture the worker is reading waits for it; of one not started yet, it gives nothing
// (the caller reads it itself, at once). Used from the main thread only.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/picture_pixels.h"

namespace eng::render {

class PictureLoader {
 public:
  static constexpr size_t kDefaultBudget = 2u << 20;
  explicit PictureLoader(size_t budget = kDefaultBudget, size_t largest = kDefaultBudget / 4);
  ~PictureLoader();
  PictureLoader(const PictureLoader&) = delete;
  PictureLoader& operator=(const PictureLoader&) = delete;

  // Drops what was queued or held, then queues these pictures (name, file), read in order.
  void prepare(std::vector<std::pair<std::string, std::filesystem::path>> pictures);
  // The picture's pixels, when the worker read them (or is reading them: waited for).
  // nullopt when it was not queued, not started yet, left over or could not be read.
  // Either way name leaves the queue.
  std::optional<PicturePixels> take(const std::string& name);
  // Drops the queue and every picture held.
  void clear();

  // Bytes of pixels read and not taken yet.
  size_t heldBytes() const;
  // Waits until the worker can do nothing more (queue done, or held up by the budget).
  void waitIdle();

 private:
  enum class State { Queued, Reading, Ready, Left };
  struct Entry {
    std::filesystem::path file;
    State state = State::Queued;
    PicturePixels pixels;
  };
  void run();
  // The next queued entry's name; empty when there is none. Lock held.
  std::string nextQueued();
  // Empties the queue and lets go of what is held; a read under way is dropped when it
  // ends. Lock held.
  void dropAll();
  void read(const std::string& name, std::filesystem::path file, uint64_t generation,
            std::unique_lock<std::mutex>& lock);

  const size_t budget_;
  const size_t largest_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;  // an entry's state, the held bytes, the queue
  std::unordered_map<std::string, Entry> entries_;
  std::vector<std::string> order_;
  size_t nextIndex_ = 0;
  size_t held_ = 0;
  uint64_t generation_ = 0;  // counts prepare() and clear(): a read from before is dropped
  bool idle_ = true;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace eng::render
