/*
 * Checks how the area to redraw between two frames is worked out. The tests start from a small
 * menu of a backdrop, an arrow and a label, alter a second copy of it and compare the result with
 * a rectangle worked out by hand. ChangedArea takes the frame before and the frame after, and
 * optionally a function that tells where a label's letters lie. WithWholeItems then takes an area
 * and widens it until it no longer cuts through a picture in front of the backdrop.
 */
#include <gtest/gtest.h>

#include "platform/render/FrameDifference.h"

namespace cakery {
namespace {

// The corners run from top left to top right, bottom right and bottom left, with y growing
// downwards. The triangles 0-1-2 and 0-2-3 share the diagonal from the top left.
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
    // An empty Rect means that nothing needs drawing; nullopt means that no limited area can be
    // given.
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
      {"a label changed, and where it is drawn is not known", [](DrawList& f) { f.items[2] = Label("Play!"); },
       std::nullopt},
      {"an item came on top", [](DrawList& f) { f.items.push_back(Quad("art/star.svg", 0, 0, 10, 10)); },
       Rect{0, 0, 12, 12}},
      {"a hint blinked on under the label",
       [](DrawList& f) { f.items.insert(f.items.begin() + 2, Quad("art/hand.svg", 400, 100, 50, 50)); },
       Rect{398, 98, 54, 54}},
      {"the arrow went", [](DrawList& f) { f.items.erase(f.items.begin() + 1); }, Rect{298, 198, 44, 44}},
      {"the arrow went and a star came in its place in the drawing order",
       [](DrawList& f) { f.items[1] = Quad("art/star.svg", 10, 10, 10, 10), f.items.push_back(Label("Play")); },
       std::nullopt},
      {"the window was resized", [](DrawList& f) { f.width = 800; }, std::nullopt},
      {"the background colour changed", [](DrawList& f) { f.background.r = 0; }, std::nullopt},
  };
  // The arrow covers 300 to 340 by 200 to 240, and 2 px on each side give {298, 198, 44, 44}.
  // Bobbing to y 206 moves the lower edge to 248, so the height becomes 50. At the screen's edge
  // the union stops at 640 and 360, which leaves 342 by 162.
  for (const Case& c : cases) {
    DrawList after = Menu();
    c.change(after);
    EXPECT_EQ(FrameDifference::ChangedArea(before, after), c.area) << c.what;
  }
}

// The renderer knows where a label's letters go: a changed label redraws only there and in its box.
TEST(FrameDifference, ALabelThatChangedRedrawsWhereItIsDrawn) {
  const DrawList before = Menu();
  DrawList after = Menu();
  after.items[2].textColor.a = 0.5f;
  auto wideLetters = [](const DrawItem& label) {
    const Rect& box = label.text.box;
    return Rect{box.x - 30, box.y + 5, box.w + 60, box.h - 10};
  };
  // The function's answer stands in for the box: {70, 105, 260, 30} plus the 2 px margin. The box
  // itself starts at y 100, above the expected 103.
  EXPECT_EQ(FrameDifference::ChangedArea(before, after, wideLetters), (Rect{68, 103, 264, 34}))
      << "letters wider than the box";
  after.items.push_back(Label("New"));
  after.items.back().text.box = {0, 300, 100, 20};
  // The new label's letters reach from x -30 to 130 and y 305 to 315. With the margin, joined to
  // the first label's area and cut at the left edge, that spans 0 to 332 and 103 to 317.
  EXPECT_EQ(FrameDifference::ChangedArea(before, after, wideLetters), (Rect{0, 103, 332, 214}))
      << "a label that came with one that faded";
}

// A clip through a stretched picture shows as a seam: the area grows over every item it would cut, except the
// backdrop under everything.
TEST(FrameDifference, TheAreaGrowsOverEveryItemItWouldCutButTheBackdrop) {
  DrawList frame = Menu();  // kitchen backdrop, arrow at (300, 200) 40 x 40, "Play" label
  // The kitchen now ends at y 330 of 360, so the backdrop is exempt even when it does not fill the
  // frame.
  frame.items[0] = Quad("art/kitchen.svg", 0, -30, 640, 360);  // raised above the banner's strip
  frame.items.push_back(Quad("art/plate.svg", 330, 250, 100, 20));
  frame.items.push_back(Quad("art/cherry.svg", 420, 260, 30, 30));
  struct Case {
    const char* what;
    Rect area;
    Rect grown;
  };
  const Case cases[] = {
      {"inside the backdrop only", {10, 10, 50, 50}, {10, 10, 50, 50}},
      {"round the arrow already", {298, 198, 44, 44}, {298, 198, 44, 44}},
      {"through the arrow", {310, 210, 10, 10}, {298, 198, 44, 44}},
      {"through the plate: the plate, then the cherry it now cuts", {400, 255, 10, 10}, {328, 248, 124, 44}},
      {"over the label only", {150, 110, 20, 20}, {150, 110, 20, 20}},
  };
  // The plate adds 328 to 432 by 248 to 272, which now crosses the cherry. Adding 418 to 452 by
  // 258 to 292 gives {328, 248, 124, 44}, so one pass over the items is not enough in general.
  for (const Case& c : cases) EXPECT_EQ(FrameDifference::WithWholeItems(c.area, frame), c.grown) << c.what;
}

TEST(FrameDifference, MasksCountAsTheSameWhileTheyHoldTheSameCells) {
  DrawList before = Menu();
  DrawList after = Menu();
  auto cells = std::make_shared<MaskImage>();
  cells->source = 7;
  cells->revision = 3;
  // The copy lives at another address but has the same source and revision, so comparing pointers
  // would redraw the arrow for nothing.
  auto copy = std::make_shared<MaskImage>(*cells);
  before.items[1].mask = cells;
  after.items[1].mask = copy;
  EXPECT_EQ(FrameDifference::ChangedArea(before, after), Rect{}) << "a fresh copy of unchanged cells";
  copy->revision = 4;
  EXPECT_EQ(FrameDifference::ChangedArea(before, after), (Rect{298, 198, 44, 44})) << "painted since";
}

}  // namespace
}  // namespace cakery
