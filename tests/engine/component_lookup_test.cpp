#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/component.h"
#include "core/object.h"

namespace {

// Component lookups remember, per dynamic type, where its T part lies: they must
// answer as dynamic_cast does, for subclasses, for interfaces mixed in before or after
// Component (the part then sits at another offset), and the first time as later.
struct Shape : eng::Component {};
struct Circle : Shape {};
struct Listener {
  virtual ~Listener() = default;
  virtual int id() const = 0;
};
struct HearsAfter : eng::Component, Listener {
  int id() const override { return 7; }
};
struct HearsBefore : Listener, eng::Component {
  int id() const override { return 9; }
};

template <class T>
std::vector<T*> byCast(const eng::GameObject& o) {
  std::vector<T*> out;
  for (auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

TEST(ComponentLookup, AnswersAsDynamicCastDoes) {
  auto o = std::make_shared<eng::GameObject>("O");
  o->add<HearsBefore>();
  o->add<Circle>();
  o->add<Shape>();
  o->add<HearsAfter>();
  auto plain = std::make_shared<eng::GameObject>("Plain");
  plain->add<Shape>();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(o->getAll<Shape>(), byCast<Shape>(*o));
    EXPECT_EQ(o->getAll<Circle>(), byCast<Circle>(*o));
    EXPECT_EQ(o->getAll<Listener>(), byCast<Listener>(*o));
    EXPECT_EQ(o->getAll<eng::Component>().size(), 4u);
    ASSERT_NE(o->get<Listener>(), nullptr);
    EXPECT_EQ(o->get<Listener>()->id(), 9);
    EXPECT_EQ(o->getAll<Listener>().back()->id(), 7);
    EXPECT_EQ(o->get<Shape>(), o->get<Circle>());  // the Circle comes first
    EXPECT_EQ(plain->get<Circle>(), nullptr);
    EXPECT_EQ(plain->get<Listener>(), nullptr);
    EXPECT_NE(plain->get<Shape>(), nullptr);
  }
}

}  // namespace
