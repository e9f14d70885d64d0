/*
 * Tests EngineRef, the handle that keeps an Irrlicht reference count. adoptRef takes over the
 * reference a new object starts with and does not grab. shareRef grabs its own reference and
 * leaves the caller's in place. keptByParent leaves a GUI element with only the reference its
 * parent holds. Counted and Element set a flag owned by the test when they are destroyed, so each
 * test can see the moment the last drop deletes the object.
 */
#include "core/EngineRef.h"

#include <IGUIElement.h>
#include <IReferenceCounted.h>

#include <gtest/gtest.h>

#include <utility>

namespace
{

// A counted object that says when it is gone.
class Counted : public irr::IReferenceCounted
{
public:
    explicit Counted(bool& gone) : gone(gone) {}
    ~Counted() override { gone = true; }

private:
    // Refers to a flag declared in the test. In every test here, that flag outlives the object.
    bool& gone;
};

class DerivedCounted : public Counted
{
public:
    using Counted::Counted;
};

// A GUI element without an environment, enough to be a parent and a child.
class Element : public irr::gui::IGUIElement
{
public:
    // Passing a parent makes the parent hold a reference too, so a new child starts with two.
    // keptByParent later gives one of them up.
    Element(irr::gui::IGUIElement* parent, bool& gone)
        : IGUIElement(irr::gui::EGUIET_ELEMENT, nullptr, parent, -1, irr::core::recti(0, 0, 10, 10)), gone(gone)
    {
    }
    ~Element() override { gone = true; }

private:
    bool& gone;
};

TEST(EngineRef, AdoptedCreationReferenceIsDroppedOnceWhenTheLastHandleGoes)
{
    bool gone = false;
    {
        EngineRef<Counted> first = adoptRef(new Counted(gone));
        EXPECT_EQ(first->getReferenceCount(), 1) << "adopting takes no extra reference";
        EngineRef<Counted> copy = first;
        EXPECT_EQ(first->getReferenceCount(), 2);
        // The moved-from handle is left empty, and the count does not change.
        EngineRef<Counted> moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(moved->getReferenceCount(), 2) << "a move hands the reference on";
        first.reset();
        EXPECT_FALSE(first);
        EXPECT_FALSE(gone);
    }
    // Leaving the scope destroys `moved`, which gives up the last reference.
    EXPECT_TRUE(gone);
}

TEST(EngineRef, SharedObjectKeepsItsOwnersReference)
{
    bool gone = false;
    Counted* owned = new Counted(gone);
    {
        // shareRef grabs, so the caller's own reference stays. That reference is dropped by hand
        // at the end of the test.
        EngineRef<Counted> shared = shareRef(owned);
        EXPECT_EQ(owned->getReferenceCount(), 2);
    }
    EXPECT_EQ(owned->getReferenceCount(), 1);
    EXPECT_FALSE(gone);
    owned->drop();
    EXPECT_TRUE(gone);
}

TEST(EngineRef, AssigningWhatIsHeldOrAnotherObjectKeepsTheCountsRight)
{
    bool firstGone = false;
    bool secondGone = false;
    EngineRef<Counted> handle = adoptRef(new Counted(firstGone));
    Counted* first = handle.get();
    EngineRef<Counted>& same = handle;
    // Self-assignment must not drop the object before grabbing it again, or the only reference
    // would go. Assigning shareRef(first) grabs it to 2, then drops the old hold, which leaves 1.
    handle = same;
    handle = shareRef(first);
    EXPECT_EQ(first->getReferenceCount(), 1) << "the same object assigned again";
    // The handle lets go of the first object's only reference, so it is destroyed here.
    handle = adoptRef(new DerivedCounted(secondGone)); // from a handle of a derived type
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(handle->getReferenceCount(), 1);
    Counted* released = handle.release();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(secondGone) << "release hands the reference to the caller";
    released->drop();
    EXPECT_TRUE(secondGone);
}

TEST(EngineRef, ElementKeptByItsParentLivesAsLongAsTheParent)
{
    bool parentGone = false;
    bool childGone = false;
    EngineRef<Element> parent = adoptRef(new Element(nullptr, parentGone));
    // When `parent` is reset, the parent is destroyed, and it drops its child with it.
    Element* child = keptByParent(new Element(parent.get(), childGone));
    EXPECT_EQ(child->getReferenceCount(), 1) << "the parent's reference only";
    EXPECT_EQ(child->getParent(), parent.get());
    parent.reset();
    EXPECT_TRUE(parentGone);
    EXPECT_TRUE(childGone);
}

} // namespace
