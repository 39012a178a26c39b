#include <gtest/gtest.h>

#include "platform/render/FrameDifference.h"

namespace cakery {
namespace {

DrawItem Quad(const std::string& image, float x, float y, float w, float h) {
  DrawItem item;
  item.image = image;
  item.vertices = {{{x, y}, {0, 0}, {1, 1, 1, 1}},
                   {{x + w, y}, {1, 0}, {1, 1, 1, 1}},
                   {{x + w, y + h}, {1, 1}, {1, 1, 1, 1}},
                   {{x, y + h}, {0, 1}, {1, 1, 1, 1}}};
  item.indices = {0, 1, 2, 0, 2, 3};
  return item;
}

DrawItem Label(const std::string& text) {
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.text.text = text;
  item.text.box = {100, 100, 200, 40};
  return item;
}

DrawList Menu() {
  DrawList frame;
  frame.width = 640;
  frame.height = 360;
  frame.items = {Quad("art/kitchen.svg", 0, 0, 640, 360), Quad("art/arrow.svg", 300, 200, 40, 40), Label("Play")};
  return frame;
}

TEST(FrameDifference, OnlyWhatChangedIsDrawnAgainWithAMarginForSmoothedEdges) {
  const DrawList before = Menu();
  struct Case {
    const char* what;
    void (*change)(DrawList&);
    std::optional<Rect> area;
  };
  const Case cases[] = {
      {"nothing changed", [](DrawList&) {}, Rect{}},
      {"the arrow bobbed 6 px down: its old and new place",
       [](DrawList& f) { f.items[1] = Quad("art/arrow.svg", 300, 206, 40, 40); }, Rect{298, 198, 44, 50}},
      {"the arrow's tint faded", [](DrawList& f) { f.items[1].vertices[0].color.a = 0.5f; }, Rect{298, 198, 44, 44}},
      {"the arrow came to the screen's edge: the area stays on the screen",
       [](DrawList& f) { f.items[1] = Quad("art/arrow.svg", 620, 340, 40, 40); }, Rect{298, 198, 342, 162}},
      {"another picture in the arrow's place", [](DrawList& f) { f.items[1].image = "art/star.svg"; },
       Rect{298, 198, 44, 44}},
      {"a cream mask changed",
       [](DrawList& f) {
         auto mask = std::make_shared<MaskImage>();
         mask->revision = 2;
         f.items[1].mask = mask;
       },
       Rect{298, 198, 44, 44}},
      {"a label changed", [](DrawList& f) { f.items[2] = Label("Play!"); }, std::nullopt},
      {"an item came", [](DrawList& f) { f.items.push_back(Quad("art/star.svg", 0, 0, 10, 10)); }, std::nullopt},
      {"the window was resized", [](DrawList& f) { f.width = 800; }, std::nullopt},
      {"the background colour changed", [](DrawList& f) { f.background.r = 0; }, std::nullopt},
  };
  for (const Case& c : cases) {
    DrawList after = Menu();
    c.change(after);
    EXPECT_EQ(FrameDifference::ChangedArea(before, after), c.area) << c.what;
  }
}

TEST(FrameDifference, MasksCountAsTheSameWhileTheyHoldTheSameCells) {
  DrawList before = Menu();
  DrawList after = Menu();
  auto cells = std::make_shared<MaskImage>();
  cells->source = 7;
  cells->revision = 3;
  auto copy = std::make_shared<MaskImage>(*cells);
  before.items[1].mask = cells;
  after.items[1].mask = copy;
  EXPECT_EQ(FrameDifference::ChangedArea(before, after), Rect{}) << "a fresh copy of unchanged cells";
  copy->revision = 4;
  EXPECT_EQ(FrameDifference::ChangedArea(before, after), (Rect{298, 198, 44, 44})) << "painted since";
}

}  // namespace
}  // namespace cakery
