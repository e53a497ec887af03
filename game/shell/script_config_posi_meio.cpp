#include "shell/script_config_posi_meio.h"

#include "ui/layout.h"
#include "ui/rect_transform.h"

namespace lumira {

void script_configPosiMeio::onStart() {
  auto* rect = object().get<eng::ui::RectTransform>();
  if (!rect) return;
  if (rect->anchoredPosition.y >= 720) {
    rect->anchoredPosition.y = 360;
    return;
  }
  // The height as laid out (stretched anchors make it more than sizeDelta).
  float height = rect->sizeDelta.y;
  if (auto frame = eng::ui::frameOf(object())) height = frame->rect.size.y;
  rect->anchoredPosition.y = height / 2;
}

}  // namespace lumira
