#pragma once
// Registers every UI component under the name scene files use (idempotent):
// RectTransform, Canvas, CanvasGroup, Image, RawImage, Panel, Text, Button,
// InputField, Toggle, GridLayoutGroup, Joystick.
namespace eng::ui {

void registerComponents();

}  // namespace eng::ui
