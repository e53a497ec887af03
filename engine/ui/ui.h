#pragma once
// The UI module in one include.
//
// Set up once per engine:
//   auto& ui = eng::ui::UiSystem::install(engine);  // system + service; registers components
//   ui.setWindowSize({w, h});                       // on start and on every resize
// then, every frame, feed Input (pointer, keys, typed text) and call engine.frame(dt);
// the DrawList service holds the frame's 2D commands afterwards.
//
// Scene files build UI from the registered components (RectTransform via "rect",
// Canvas, CanvasGroup, Image, RawImage, Panel, Text, Button, InputField, Toggle,
// GridLayoutGroup) and from the stored templates Ui/Button, Ui/SecondaryButton,
// Ui/Panel, Ui/Label, Ui/Title, Ui/InputField, Ui/Toggle and Ui/Blocker; the look
// comes from assets/theme.json (see Theme). Ui/Button takes "with": { "text", "style",
// "onClick" }; its style names both the panel style and the label's text style
// ("button-" + style), so a "secondary" Ui/Button reads like a Ui/SecondaryButton.
//
// Tests and scripts: eng::ui::click(engine, obj) clicks through the real hit test,
// buttonWithLabel finds a button by its text, labelText/isVisible/isInteractable
// answer what a player would see; UiSystem::pointerDown/Move/Up drag by hand.
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/grid_layout.h"
#include "ui/handlers.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/layout.h"
#include "ui/panel.h"
#include "ui/query.h"
#include "ui/rect_transform.h"
#include "ui/register.h"
#include "ui/text.h"
#include "ui/theme.h"
#include "ui/toggle.h"
#include "ui/ui_system.h"
