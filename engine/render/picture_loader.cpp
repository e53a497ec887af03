#include "render/picture_loader.h"

#include <algorithm>

#include "render/png_rows.h"

namespace eng::render {

PictureLoader::PictureLoader(size_t budget, size_t largest)
    : budget_(budget), largest_(std::min(largest, budget)) {}

PictureLoader::~PictureLoader() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    ++generation_;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void PictureLoader::prepare(std::vector<std::pair<std::string, std::filesystem::path>> pictures) {
  {
    std::lock_guard lock(mutex_);
    dropAll();
    for (auto& [name, file] : pictures)
      if (entries_.emplace(name, Entry{std::move(file), State::Queued, {}}).second)
        order_.push_back(name);
    if (order_.empty()) return;
    idle_ = false;
    // The thread comes with the first pictures: a run that never queues any has none.
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
  }
  changed_.notify_all();
}

std::optional<PicturePixels> PictureLoader::take(const std::string& name) {
  std::unique_lock lock(mutex_);
  auto it = entries_.find(name);
  if (it == entries_.end()) return std::nullopt;
  changed_.wait(lock, [&] {
    it = entries_.find(name);
    return it == entries_.end() || it->second.state != State::Reading;
  });
  if (it == entries_.end()) return std::nullopt;
  std::optional<PicturePixels> out;
  if (it->second.state == State::Ready) {
    held_ -= it->second.pixels.bytes();
    out = std::move(it->second.pixels);
  }
  entries_.erase(it);
  // Room in the budget: a worker held up by it looks again (and is busy until it has).
  if (out && !nextQueued().empty()) idle_ = false;
  lock.unlock();
  changed_.notify_all();
  return out;
}

void PictureLoader::clear() {
  {
    std::lock_guard lock(mutex_);
    dropAll();
  }
  changed_.notify_all();
}

void PictureLoader::dropAll() {
  entries_.clear();
  order_.clear();
  nextIndex_ = 0;
  held_ = 0;
  ++generation_;
}

size_t PictureLoader::heldBytes() const {
  std::lock_guard lock(mutex_);
  return held_;
}

void PictureLoader::waitIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return idle_ || stop_; });
}

std::string PictureLoader::nextQueued() {
  for (; nextIndex_ < order_.size(); ++nextIndex_)
    if (auto it = entries_.find(order_[nextIndex_]);
        it != entries_.end() && it->second.state == State::Queued)
      return it->first;
  return {};
}

void PictureLoader::run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    const std::string name = nextQueued();
    if (name.empty()) {
      idle_ = true;
      changed_.notify_all();
      changed_.wait(lock);
      continue;
    }
    idle_ = false;
    Entry& e = entries_.at(name);
    e.state = State::Reading;
    read(name, e.file, generation_, lock);
  }
  idle_ = true;
}

// Reads one queued picture with the lock released; the entry is looked up again after,
// since the queue may have been replaced meanwhile (then the pixels are dropped).
void PictureLoader::read(const std::string& name, std::filesystem::path file, uint64_t generation,
                         std::unique_lock<std::mutex>& lock) {
  auto settle = [&](State state, PicturePixels pixels) {
    if (generation != generation_) return;
    auto it = entries_.find(name);
    if (it == entries_.end()) return;
    held_ += pixels.bytes();
    it->second.state = state;
    it->second.pixels = std::move(pixels);
    changed_.notify_all();
  };
  lock.unlock();
  auto rows = PngRows::open(file);
  lock.lock();
  const size_t bytes = rows ? static_cast<size_t>(rows->width()) * rows->height() * 4 : 0;
  if (!rows || bytes > largest_) return settle(State::Left, {});
  if (held_ + bytes > budget_) {
    // Back in the queue (a draw now reads it itself) until the renderer takes others.
    settle(State::Queued, {});
    idle_ = true;
    changed_.notify_all();
    const size_t heldThen = held_;
    changed_.wait(lock, [&] { return held_ != heldThen || generation != generation_; });
    return;
  }
  lock.unlock();
  auto pixels = readPicture(*rows);
  rows.reset();
  lock.lock();
  if (pixels)
    settle(State::Ready, std::move(*pixels));
  else
    settle(State::Left, {});
}

}  // namespace eng::render
