#pragma once
// What the app asks of the device: which platform it runs on, opening a page in
// the browser, quitting, keeping the screen awake, and the local date.
#include <string>
#include <vector>

namespace eng {

struct LocalDate {
  int year = 1970, month = 1, day = 1;
};

class AppServices {
 public:
  virtual ~AppServices() = default;
  // "Linux", "Windows", "OSX", "Android", "iOS".
  virtual std::string platformName() const;
  bool isMobile() const;
  bool isDesktop() const { return !isMobile(); }
  // Opens url in the system's browser (http and https only). Returns false when it can't.
  virtual bool openUrl(const std::string& url);
  // How the last openUrl went: the browser's helper may still be starting it, or may
  // have given up (no browser installed). Pending while that is not known yet.
  enum class UrlOpening { Pending, Opened, Failed };
  virtual UrlOpening lastUrlOpening();
  virtual void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Keeps the display on (true) or lets it sleep.
  virtual void setKeepAwake(bool on) { keepAwake_ = on; }
  bool keepAwake() const { return keepAwake_; }
  virtual LocalDate localDate() const;
  // The user's pictures folder (XDG on Linux).
  virtual std::string picturesFolder() const;

 protected:
  bool quitRequested_ = false;
  bool keepAwake_ = false;

 private:
  int helper_ = 0;  // the running browser helper's process id, 0 when none
  UrlOpening opening_ = UrlOpening::Failed;
};

// For tests and headless runs: records what was asked, opens nothing.
class RecordingAppServices : public AppServices {
 public:
  bool openUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  UrlOpening lastUrlOpening() override {
    return noBrowser ? UrlOpening::Failed : UrlOpening::Opened;
  }
  bool noBrowser = false;  // the helper starts, then finds no browser
  LocalDate localDate() const override {
    return dateOverride.year > 1970 ? dateOverride : AppServices::localDate();
  }
  std::vector<std::string> opened;
  LocalDate dateOverride;
};

}  // namespace eng
