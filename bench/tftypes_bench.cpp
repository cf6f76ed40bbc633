// Set and codec costs on a 10,000-element set of objects: build, compare, diff, contains, and a
// msgpack round trip. Prints the median of several runs for each step (run against a release build).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "libs/tfplugin/tftypes/tftypes.h"

using namespace tfplugin::tftypes;

namespace {

// Sorts the times and takes the middle one: with 7 runs that is index 3, the fourth smallest. runs
// must be at least 1, and fn must bear repetition, since its last result is what the caller sees.
double MedianMillis(int runs, const std::function<void()>& fn) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    fn();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::stoi(argv[1]) : 10000;
  const Type et = Type::Object({{"id", Type::String()}, {"port", Type::Number()}, {"tags", Type::Set(Type::String())}});
  std::vector<Value> elems, shuffled;
  // The id makes every element distinct, which the final check of found against n depends on. The
  // second tag cycles through seven values, so element 9 carries "a" and "2".
  for (int i = 0; i < n; ++i) {
    elems.push_back(Value::Object(
        et, {{"id", Value::String("element-" + std::to_string(i))},
             {"port", Value::Number(Number(i))},
             {"tags", Value::Set(Type::String(), {Value::String("a"), Value::String(std::to_string(i % 7))})}}));
  }
  shuffled = elems;
  std::reverse(shuffled.begin(), shuffled.end());
  // The first half only, so the difference should leave n - n / 2 elements: 5,000 of 10,000.
  std::vector<Value> other(elems.begin(), elems.begin() + n / 2);

  Value a, b, c;
  const int runs = 7;
  const double build = MedianMillis(runs, [&] { a = Value::Set(et, elems); });
  // b is built from the reversed input and is the source of copy below, so the comparison also
  // shows that input order does not affect equality.
  const double build2 = MedianMillis(runs, [&] { b = Value::Set(et, shuffled); });
  c = Value::Set(et, other);
  bool equal = false;
  // A decoded copy shares no representation with `a`, so equality really walks both sets.
  const Value copy = DecodeMsgpack(EncodeMsgpack(b), Type::Set(et)).value();
  // Compare runs only if == holds, so the time covers both walks only for equal sets.
  const double compare = MedianMillis(runs, [&] { equal = a == copy && Compare(a, copy) == 0; });
  std::size_t diff = 0;
  const double difference = MedianMillis(runs, [&] { diff = SetDifference(a, c).size(); });
  std::size_t found = 0;
  const double contains = MedianMillis(runs, [&] {
    // Without the reset, the count would add up over the 7 runs to 70,000 instead of 10,000.
    found = 0;
    for (const auto& e : shuffled) found += SetContains(a, e) ? 1 : 0;
  });
  std::string bytes;
  // The bytes kept here are the input of the decode step, so this must run first.
  const double encode = MedianMillis(runs, [&] { bytes = EncodeMsgpack(a); });
  bool decoded = false;
  const double decode = MedianMillis(runs, [&] { decoded = DecodeMsgpack(bytes, Type::Set(et)).ok(); });

  std::printf("set of %d objects\n", n);
  std::printf("  build (sorted input)      %8.2f ms\n", build);
  std::printf("  build (reversed input)    %8.2f ms\n", build2);
  std::printf("  compare equal sets        %8.2f ms  (%s)\n", compare, equal ? "equal" : "DIFFERENT");
  std::printf("  difference with half      %8.2f ms  (%zu left)\n", difference, diff);
  std::printf("  %d x SetContains       %8.2f ms  (%zu found)\n", n, contains, found);
  std::printf("  msgpack encode            %8.2f ms  (%zu bytes)\n", encode, bytes.size());
  std::printf("  msgpack decode            %8.2f ms  (%s)\n", decode, decoded ? "ok" : "FAILED");
  // The exit code reflects equality, decoding and the lookups; the difference count is only
  // printed.
  return equal && decoded && found == static_cast<std::size_t>(n) ? 0 : 1;
}
