// Ordered and random iterators and the query picker.
#include "framework/foundation/iterators.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

namespace {

// Tests IsEnd before each Data, since Data throws at the end. The iterator is left at its end, so
// another walk needs a Reset first.
template <class T>
std::vector<T> Walk(IIterator<T>& itr) {
  std::vector<T> out;
  for (; !itr.IsEnd(); itr.Next()) out.push_back(itr.Data());
  return out;
}

}  // namespace

TEST(CReverseIterator, LastToFirst) {
  const std::vector<char> list{'a', 'b', 'c'};
  auto itr = CReverseIterator<char>::__Build(list);
  EXPECT_EQ(itr->Total(), 3);
  EXPECT_EQ(Walk(*itr), (std::vector<char>{'c', 'b', 'a'}));

  const std::vector<char> none;
  EXPECT_TRUE(CReverseIterator<char>::__Build(none)->IsEnd());
  // Same list as above, so it is not emptiness that counts: __New alone leaves the iterator at its
  // end, and __Build puts it on the first element to visit.
  EXPECT_TRUE(CReverseIterator<char>::__New(list)->IsEnd());

  // The walk above has already brought itr to its end, the state in which Data refuses.
  LogCapture log;
  try {
    (void)itr->Data();
    ADD_FAILURE();
  } catch (const OpalInvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "End Data");
  }
  EXPECT_EQ(log.errors, std::vector<std::string>{"[Opal] CReverseIterator`1.Data: End."});

  std::vector<char> shrinking{'a', 'b', 'c'};
  // Stands on index 2 once built. After pop_back only 0 and 1 exist, so Data fails on a checked
  // access. The iterator reads the live list, not a copy, and the list must outlive it.
  auto live = CReverseIterator<char>::__Build(shrinking);
  shrinking.pop_back();
  EXPECT_THROW((void)live->Data(), std::out_of_range);
}

TEST(CRandomIterator, StartAndDirectionGiveTheOrder) {
  const std::vector<char> list{'a', 'b', 'c', 'd'};
  bool sawAscending = false;
  bool sawDescending = false;
  // Looks for seeds whose first draw is 2 until both directions have turned up. The cap of 200
  // makes a search without success fail at the last expectation instead of running on.
  for (std::uint64_t seed = 0; seed < 200 && !(sawAscending && sawDescending); ++seed) {
    platform::Random::Seed(seed);
    // Predicts the two draws __Build will make, in the same order: the start in 0..3, then the
    // direction, where 0 means ascending. Swapping the two would predict a different walk.
    const int start = platform::Random::Range(0, 4);
    const bool ascending = platform::Random::Range(0, 2) == 0;
    if (start != 2) continue;
    // Rewinds the engine so that __Build receives the very numbers just predicted.
    platform::Random::Seed(seed);
    auto itr = CRandomIterator<char>::__Build(list);
    EXPECT_EQ(itr->Total(), 4);
    if (ascending) {
      // Upward from index 2 with a wrap at the end: 2, 3, 0, 1.
      EXPECT_EQ(Walk(*itr), (std::vector<char>{'c', 'd', 'a', 'b'}));
      sawAscending = true;
    } else {
      // Downward from index 2 with a wrap at the front: 2, 1, 0, 3.
      EXPECT_EQ(Walk(*itr), (std::vector<char>{'c', 'b', 'a', 'd'}));
      sawDescending = true;
    }
  }
  EXPECT_TRUE(sawAscending && sawDescending);
}

TEST(CRandomIterator, OneElementStillDrawsTwiceAndAResizeBreaksIt) {
  const std::vector<int> one{9};
  // A copy of the engine's state, not a reference. Discarding two values from it gives the state
  // expected after the build. Start and direction cannot matter for one element, but skipping the
  // draws would shift the random numbers that follow.
  const std::mt19937_64 before = platform::Random::Engine();
  auto single = CRandomIterator<int>::__Build(one);
  std::mt19937_64 twice = before;
  twice.discard(2);
  EXPECT_EQ(platform::Random::Engine(), twice);
  EXPECT_EQ(Walk(*single), std::vector<int>{9});

  LogCapture log;
  std::vector<int> list{1, 2, 3, 4};
  auto itr = CRandomIterator<int>::__Build(list);
  // Four elements were counted at the build and five are there now, so Next refuses to go on.
  list.push_back(5);
  try {
    itr->Next();
    ADD_FAILURE();
  } catch (const OpalInvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "broken iterator");
  }
  EXPECT_EQ(log.errors, std::vector<std::string>{"[Opal] CRandomIterator`1.Next: broken iterator, total=4, count=5"});
  // Reset takes the count anew, after which the same iterator covers all five elements.
  itr->Reset();
  EXPECT_EQ(Walk(*itr).size(), 5u);
}

TEST(CMultiReverseIterator, LastListFirst) {
  const std::vector<char> ab{'a', 'b'};
  const std::vector<char> c{'c'};
  const std::vector<char> none;
  // The functor is handed the iterator and registers the lists on it. The empty one in the middle
  // adds nothing: 2 + 0 + 1 = 3.
  auto itr = CMultiReverseIterator<char>::__Build([&](IMultiReverseIterator<char>& m) {
    m.Add(ab);
    m.Add(none);
    m.Add(c);
  });
  EXPECT_EQ(itr->Total(), 3);
  EXPECT_EQ(Walk(*itr), (std::vector<char>{'c', 'b', 'a'}));

  LogCapture log;
  // The braces make an empty functor, which is refused before anything is built.
  EXPECT_THROW(CMultiReverseIterator<char>::__Build({}), OpalArgumentNullError);
  EXPECT_EQ(log.errors, std::vector<std::string>{"[Opal] CMultiIterator<Char>.__Build(functor): functor is null."});
}

TEST(CMultiRandomIterator, EachListIsWalkedInOneRun) {
  const std::vector<char> ab{'a', 'b'};
  const std::vector<char> cde{'c', 'd', 'e'};
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    platform::Random::Seed(seed);
    auto itr = CMultiRandomIterator<char>::__Build([&](IMultiRandomIterator<char>& m) {
      m.Add(ab);
      m.Add(cde);
    });
    EXPECT_EQ(itr->Total(), 5);
    const std::vector<char> seen = Walk(*itr);
    // Ends the test on a wrong size, since the indexing below would run past a shorter vector.
    ASSERT_EQ(seen.size(), 5u);
    // Letters up to b come only from ab, so the first one seen tells which list leads and how long
    // its run is.
    const bool abFirst = seen[0] <= 'b';
    const std::size_t split = abFirst ? 2 : 3;
    // A position must hold a letter of ab exactly when ab leads and the split is not reached, or
    // cde leads and it is. With cde first the split is 3, so positions 3 and 4 belong to ab. The
    // order inside a run stays open.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(seen[i] <= 'b', abFirst == (i < split)) << seed;
  }
}

TEST(CMultiRandomIterator, EmptiedListsAreDroppedUnlessFixed) {
  const std::vector<char> ab{'a', 'b'};
  std::vector<char> second{'x'};
  auto dropping = CMultiRandomIterator<char>::__Build([&](IMultiRandomIterator<char>& m) {
    m.Add(ab);
    m.Add(second);
  });
  auto fixed = CFixedMultiRandomIterator<char>::__Build([&](IMultiRandomIterator<char>& m) {
    m.Add(ab);
    m.Add(second);
  });
  // Both iterators were built while this list held x. The Reset calls below make them take notice
  // of the change.
  second.clear();
  dropping->Reset();
  fixed->Reset();
  EXPECT_EQ(dropping->Total(), 2);
  EXPECT_EQ(fixed->Total(), 2);
  EXPECT_EQ(Walk(*fixed).size(), 2u);

  // The dropping kind let go of this list at the previous Reset, so it never sees y and stays at
  // 2. The fixed kind kept the empty list registered and now counts 2 + 1 = 3.
  second.push_back('y');
  dropping->Reset();
  fixed->Reset();
  EXPECT_EQ(dropping->Total(), 2);
  EXPECT_EQ(Walk(*dropping).size(), 2u);
  EXPECT_EQ(fixed->Total(), 3);
  std::vector<char> seen = Walk(*fixed);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<char>{'a', 'b', 'y'}));

  const std::vector<char> none;
  // With nothing but empty lists, the build must settle at the end rather than keep looking for an
  // element.
  auto empty = CFixedMultiRandomIterator<char>::__Build([&](IMultiRandomIterator<char>& m) {
    m.Add(none);
    m.Add(none);
  });
  EXPECT_TRUE(empty->IsEnd());
  EXPECT_EQ(empty->Total(), 0);

  LogCapture log;
  EXPECT_THROW((void)empty->Data(), OpalInvalidOperationError);
  EXPECT_THROW(CFixedMultiRandomIterator<char>::__Build({}), OpalArgumentNullError);
  EXPECT_EQ(log.errors, (std::vector<std::string>{
                            "[Opal] CFixedMultiRandomIterator`1.Data: End.",
                            "[Opal] CFixedMultiRandomIterator<Char>.__Build(functor): functor is null.",
                        }));
}

TEST(CQueryPicker, StopsJustAfterTheAcceptedElement) {
  const std::vector<int> list{1, 2, 3, 4};
  const BoolDelegate<const int&> even = [](const int& v) { return v % 2 == 0; };

  auto itr = CReverseIterator<int>::__Build(list);
  CQueryPicker<int> picker(itr);
  // The walk runs 4, 3, 2, 1. The picker accepts 4 and steps past it, so a further pick cannot
  // accept the same element again.
  EXPECT_TRUE(picker.QueryPick(even));
  EXPECT_EQ(itr->Data(), 3);

  itr->Reset();
  // Asks for two matches: 4 is the first, 2 the second, and the iterator is left on 1.
  EXPECT_TRUE(picker.QueryPick(2, even));
  EXPECT_EQ(itr->Data(), 1);

  itr->Reset();
  // Only 4 and 2 are even, so the walk runs out before a third match. A pick that starts at the
  // end then finds nothing either.
  EXPECT_FALSE(picker.QueryPick(3, even));
  EXPECT_TRUE(itr->IsEnd());
  EXPECT_FALSE(picker.QueryPick(even));

  itr->Reset();
  // A count of 0 is not an instant success: it is never met, so the whole walk is used up and the
  // answer is false.
  EXPECT_FALSE(picker.QueryPick(0, even));
  EXPECT_TRUE(itr->IsEnd());
}
