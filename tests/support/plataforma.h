#pragma once
// The device as a given platform sees it ("Android", "iOS", "Linux", "Windows"); records
// the pages it is asked to open, like the recording services it extends.
#include <string>
#include <utility>

#include "platform/app_services.h"

namespace lumira::test {

class Plataforma : public eng::RecordingAppServices {
 public:
  explicit Plataforma(std::string nome) : nome_(std::move(nome)) {}
  std::string platformName() const override { return nome_; }

 private:
  std::string nome_;
};

}  // namespace lumira::test
