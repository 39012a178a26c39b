/*
 * Fills a class registry with the components a scene file can name, pairing each scene name with a
 * C++ type and its settable members. The strings are part of the scene format: "Sprite" stands for
 * SpriteRenderer and "Image" for UIImage, so renaming one breaks the scenes that use it. Effect,
 * audio and physics classes come first, from their own functions. A small reader also turns a fill
 * method's word into its enum value.
 */
#include "platform/scene/EngineClasses.h"

#include "platform/animation/EffectClasses.h"
#include "platform/audio/AudioClasses.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Collider2D.h"
#include "platform/core/RectTransform.h"
#include "platform/core/ScrollView.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIButton.h"
#include "platform/core/UIText.h"
#include "platform/input/OnDown.h"

namespace cakery {

// A value that is not a string becomes empty text, which matches no word and so ends in the same
// BindError as a misspelt one. The match is exact, so "Radial" is refused, and f keeps its old
// value on a throw.
void FieldTraits<UIImage::FillMethod>::Bind(UIImage::FillMethod& f, const nlohmann::json& v, BindContext&) {
  std::string text = v.is_string() ? v.get<std::string>() : "";
  if (text == "horizontal")
    f = UIImage::FillMethod::Horizontal;
  else if (text == "vertical")
    f = UIImage::FillMethod::Vertical;
  else if (text == "radial")
    f = UIImage::FillMethod::Radial;
  else
    throw BindError("expected \"horizontal\", \"vertical\" or \"radial\", got " + JsonKind(v));
}

// Register empties a class's fields and handlers before the chains below fill them, so a second
// call does not double them.
void RegisterEngineClasses(ClassRegistry& registry) {
  RegisterEffectClasses(registry);
  RegisterAudioClasses(registry);
  RegisterPhysicsClasses(registry);
  registry.Register<SpriteRenderer>("Sprite")
      .Field("image", &SpriteRenderer::image)
      .Field("color", &SpriteRenderer::color)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Field("size", &SpriteRenderer::size)
      .Field("pivot", &SpriteRenderer::pivot)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("coversView", &SpriteRenderer::coversView);
  registry.Register<Camera>("Camera")
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("background", &Camera::background);
  // offset and isTrigger live on the shared base, so their member type is named outright.
  registry.Register<BoxCollider2D>("BoxCollider")
      .Field<Vec2>("offset", &BoxCollider2D::offset)
      .Field("size", &BoxCollider2D::size)
      .Field<bool>("isTrigger", &BoxCollider2D::isTrigger);
  // Naming the type skips deduction, which would fail on a pointer to a base's member; with the
  // type given, the pointer converts to one of PolygonCollider2D.
  registry.Register<PolygonCollider2D>("PolygonCollider")
      .Field<Vec2>("offset", &PolygonCollider2D::offset)
      .Field("points", &PolygonCollider2D::points)
      .Field<bool>("isTrigger", &PolygonCollider2D::isTrigger);
  registry.Register<Canvas>("Canvas")
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
  registry.Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
  registry.Register<UIImage>("Image")
      .Field("image", &UIImage::image)
      .Field("color", &UIImage::color)
      .Field("fillAmount", &UIImage::fillAmount)
      .Field("fillMethod", &UIImage::fillMethod)
      .Field("raycastTarget", &UIImage::raycastTarget);
  registry.Register<UIText>("Text")
      .Field("text", &UIText::text)
      .Field("fontSize", &UIText::fontSize)
      .Field("color", &UIText::color)
      .Field("alignment", &UIText::alignment);
  registry.Register<UIButton>("Button")
      .Field("interactable", &UIButton::interactable)
      .Field("pressedImage", &UIButton::pressedImage)
      .Field("onClick", &UIButton::onClick);
  registry.Register<ScrollView>("ScrollView").Field("content", &ScrollView::content);
  // Even with no fields chained, Register gives the class its factory and the SetEnabled handler.
  registry.Register<OnDown>("OnDown");
}

}  // namespace cakery
