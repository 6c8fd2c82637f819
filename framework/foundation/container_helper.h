/*
 * Both ways of shuffling rest on one step, SwapWithDraw(), which settles position i by a draw from
 * the positions not yet settled. Shuffle runs it over the whole list at once, while ShuffleForEach
 * runs it just before each visit, so stopping early saves the remaining draws. The reference
 * overloads forward to the pointer ones, which hold the null checks.
 */
#pragma once
// List helpers: fill with consecutive integers, shuffle in place, visit in
// random order. Draws come from the engine's one random source.
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "framework/foundation/delegates.h"
#include "framework/foundation/element_type_name.h"
#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/random.h"

class ContainerHelper {
 public:
  // Appends startIndex, startIndex + 1, ..., size - 1.
  static void FillIndex(std::vector<int>* list, int size, int startIndex = 0) {
    if (list == nullptr) {
      OpalLog::Error("[Opal] ContainerHelper.FillIndex( list," + std::to_string(size) + "," +
                     std::to_string(startIndex) + " ): list is null.");
      throw OpalArgumentNullError("list is null.");
    }
    // size is the end bound, not a count: size 5 with startIndex 2 appends 2, 3, 4. Entries
    // already in the list stay, and a startIndex at or above size appends nothing.
    for (int i = startIndex; i < size; ++i) list->push_back(i);
  }
  static void FillIndex(std::vector<int>& list, int size, int startIndex = 0) { FillIndex(&list, size, startIndex); }

  template <class T>
  static void Shuffle(std::vector<T>* list) {
    if (list == nullptr) {
      OpalLog::Error("[Opal] ContainerHelper.Shuffle<" + ElementTypeName<T>() + ">(): list is null.");
      throw OpalArgumentNullError("list is null.");
    }
    ShuffleRange(list->data(), list->size());
  }
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    Shuffle(&list);
  }

  template <class T, std::size_t N>
  static void Shuffle(std::array<T, N>* array) {
    if (array == nullptr) {
      OpalLog::Error("[Opal] ContainerHelper.Shuffle<" + ElementTypeName<T>() + ">(): array is null.");
      throw OpalArgumentNullError("array is null.");
    }
    ShuffleRange(array->data(), N);
  }
  template <class T, std::size_t N>
  static void Shuffle(std::array<T, N>& array) {
    Shuffle(&array);
  }

  // Visits the elements in random order, shuffling as it goes, until the
  // functor answers false. Positions after the last visited stay untouched.
  template <class T>
  static void ShuffleForEach(std::vector<T>* list, const BoolDelegate<T>& functor) {
    if (list == nullptr || !functor) {
      const std::string text = list == nullptr ? std::string() : "List`1[" + ElementTypeName<T>() + "]";
      OpalLog::Error("[Opal] ContainerHelper.ShuffleForEach<" + ElementTypeName<T>() + ">(" + text +
                     "): list or functor is null.");
      throw OpalArgumentNullError("list or functor.");
    }
    // The length is taken once, so the functor must not shrink the list; elements it appends are
    // not visited.
    const int n = static_cast<int>(list->size());
    for (int i = 0; i < n;) {
      SwapWithDraw(list->data(), i, n);
      const bool more = functor((*list)[static_cast<std::size_t>(i)]);
      ++i;
      if (!more) return;
    }
  }
  template <class T>
  static void ShuffleForEach(std::vector<T>& list, const BoolDelegate<T>& functor) {
    ShuffleForEach(&list, functor);
  }

 private:
  // Forward Fisher-Yates: every order is equally likely.
  template <class T>
  static void ShuffleRange(T* data, std::size_t size) {
    const int n = static_cast<int>(size);
    if (n < 2) return;
    // The last position has nothing left to swap with, so n elements take n - 1 draws. A complete
    // ShuffleForEach takes n.
    for (int i = 0; i < n - 1; ++i) SwapWithDraw(data, i, n);
  }

  template <class T>
  static void SwapWithDraw(T* data, int i, int n) {
    // Drawing from i, not 0, keeps the orders equally likely: three elements have 3 * 2 = 6
    // outcomes for 6 orders, while two draws from all three would give 9, which cannot be shared
    // out evenly.
    const int j = platform::Random::Range(i, n);
    if (j != i) std::swap(data[i], data[j]);
  }
};
