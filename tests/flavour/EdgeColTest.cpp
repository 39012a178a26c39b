#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flavour/EdgeCol.h"
#include "flavour/FlavourTestSupport.h"
#include "platform/core/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace cakery {
namespace {

// Notes the game time of every contact its piece makes.
class ContactLog : public Script {
 public:
  std::vector<double> at;
  void OnCollisionEnter2D(const Collision2D&) override { at.push_back(time().time); }
};

// A strawberry piece dropped a little above a ledge with the given name.
class FallingPiece : public testing::FlavourFixture {
 protected:
  FallingPiece() : FlavourFixture("1.StrawberryCut") {}

  void Drop(const std::string& ledgeName) {
    Object(ledgeName, {0, 0, 0}).AddComponent<BoxCollider2D>().size = {4, 0.4f};
    GameObject& p = Object("RightHalf", {0, 0.6f, 0});
    p.AddComponent<BoxCollider2D>().size = {0.36f, 0.8f};
    p.AddComponent<Rigidbody2D>();
    p.AddComponent<EdgeCol>();
    log = &p.AddComponent<ContactLog>();
    piece = &p;
  }
  // Steps until the piece first touches something; false if it never does.
  bool UntilContact() {
    for (int i = 0; i < 120 && log->at.empty(); ++i) Frames(1);
    return !log->at.empty();
  }

  Ref<GameObject> piece;
  ContactLog* log = nullptr;
};

TEST_F(FallingPiece, OnlyTheBoundaryNamedEdgeColRemovesAPieceHalfASecondAfterContact) {
  struct Case {
    const char* ledge;
    bool removed;
  };
  for (const Case& c : {Case{"EdgeCol", true}, Case{"Board", false}, Case{"edgecol", false}, Case{"EdgeCol2", false}}) {
    SCOPED_TRACE(c.ledge);
    OpenEmptyScene("1.StrawberryCut");
    Drop(c.ledge);
    ASSERT_TRUE(UntilContact());
    Frames(FramesFor(EdgeCol::kRemoveAfter) - 1);
    EXPECT_TRUE(piece) << "still there just before half a second";
    Frames(1);
    EXPECT_EQ(!piece, c.removed);
    Seconds(1);
    EXPECT_EQ(!piece, c.removed);
  }
}

TEST_F(FallingPiece, BouncingOnTheBoundaryStillRemovesItHalfASecondAfterTheFirstTouch) {
  Drop("EdgeCol");
  ASSERT_TRUE(UntilContact());
  double first = log->at.front();
  // Lift the piece off so it lands on the boundary a second time.
  piece->transform.SetPosition(piece->transform.position() + Vec3{0, 0.1f, 0});
  while (piece && log->at.size() < 2 && engine.time.time < first + 0.45) Frames(1);
  ASSERT_EQ(log->at.size(), 2u) << "the piece touched the boundary again";
  for (int i = 0; piece && i < 120; ++i) Frames(1);
  EXPECT_FALSE(piece);
  EXPECT_NEAR(engine.time.time, first + EdgeCol::kRemoveAfter, 1.5 * kDt);
}

}  // namespace
}  // namespace cakery
