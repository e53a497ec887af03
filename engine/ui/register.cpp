/*
 * Ties the type names used in scene files to the component classes, and method names to the member
 * functions they call. The strings stand apart from the C++ names: renaming a class or function
 * here leaves scene files working, while changing a string breaks those that use it.
 */
#include "ui/joystick.h"
#include "ui/register.h"

#include "core/registry.h"
#include "ui/aspect_fit.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/drop_target.h"
#include "ui/grid_layout.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/line.h"
#include "ui/panel.h"
#include "ui/particle_burst.h"
#include "ui/rect_transform.h"
#include "ui/text.h"
#include "ui/toggle.h"

namespace eng::ui {

void registerComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<RectTransform>("RectTransform");
  r.add<AspectFit>("AspectFit");
  r.add<Canvas>("Canvas");
  // The function is inherited from Component; among these entries only the joystick lists it.
  r.add<Joystick>("Joystick").method("SetEnabled", &Component::setEnabled);
  r.add<CanvasGroup>("CanvasGroup");
  r.add<Image>("Image").method("SetNativeSize", &Image::setNativeSize);
  r.add<RawImage>("RawImage");
  r.add<Panel>("Panel");
  // Throws the burst again without hiding and showing its object, which is what otherwise starts
  // it.
  r.add<ParticleBurst>("ParticleBurst").method("Play", &ParticleBurst::play);
  r.add<Line>("Line");
  r.add<Text>("Text").method("SetText", &Text::setText);
  r.add<Button>("Button")
      .method("Click", &Button::click)
      .method("SetInteractable", &Button::setInteractable);
  r.add<InputField>("InputField")
      .method("SetText", &InputField::setText)
      .method("Focus", &InputField::focus)
      .method("SetInteractable", &InputField::setInteractable);
  r.add<Toggle>("Toggle")
      .method("SetIsOn", &Toggle::setIsOn)
      .method("Flip", &Toggle::flip)
      .method("SetInteractable", &Toggle::setInteractable);
  r.add<GridLayoutGroup>("GridLayoutGroup");
  r.add<DropTarget>("DropTarget");
}

}  // namespace eng::ui
