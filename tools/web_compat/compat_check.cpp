// Prints what the standard-library pieces that the browser build supplies itself
// (cmake/web_include) produce, so that tools/web_compat/check can compare the browser build's
// output with the native standard library's, line by line.
#include <charconv>
#include <cmath>
#include <coroutine>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>

namespace {

// Words instead of numbers, because std::errc values are the platform's errno numbers and may
// differ between the two builds.
const char* ErrorName(std::errc error) {
  if (error == std::errc()) return "ok";
  if (error == std::errc::invalid_argument) return "invalid";
  if (error == std::errc::result_out_of_range) return "range";
  if (error == std::errc::value_too_large) return "too-large";
  return "other";
}

template <class T>
void PrintTexts(T value) {
  // Ample for the longest forms: 5e-324 in fixed notation takes 326 characters.
  char buffer[1200];
  const auto print = [&](const char* tag, std::to_chars_result result) {
    // to_chars writes no terminating zero, hence the explicit length. After a failure the buffer's
    // contents are unspecified, so none of it is printed.
    std::printf("%s %s %.*s\n", tag, ErrorName(result.ec),
                result.ec == std::errc() ? int(result.ptr - buffer) : 0, buffer);
  };
  const auto end = buffer + sizeof buffer;
  print("plain", std::to_chars(buffer, end, value));
  print("fixed", std::to_chars(buffer, end, value, std::chars_format::fixed));
  print("scientific", std::to_chars(buffer, end, value, std::chars_format::scientific));
  print("general", std::to_chars(buffer, end, value, std::chars_format::general));
  // Subnormal hexadecimal forms differ between C libraries (both valid), so only normal ones.
  if (!(std::fpclassify(value) == FP_SUBNORMAL)) {
    print("hex", std::to_chars(buffer, end, value, std::chars_format::hex));
  }
  print("fixed.3", std::to_chars(buffer, end, value, std::chars_format::fixed, 3));
  print("general.5", std::to_chars(buffer, end, value, std::chars_format::general, 5));
  print("scientific.4", std::to_chars(buffer, end, value, std::chars_format::scientific, 4));
  // Three bytes hold 0.1 or 100 but not 123.456, which gives too-large.
  print("too-small", std::to_chars(buffer, buffer + 3, value));
  // Written afresh, since the call above reused the buffer. NaN equals nothing, itself included,
  // so value != value lets it pass when its whole text was read.
  const auto written = std::to_chars(buffer, end, value);
  T back{};
  const auto read = std::from_chars(buffer, written.ptr, back);
  std::printf("reads-back %d\n", read.ec == std::errc() && read.ptr == written.ptr &&
                                     (back == value || value != value));
}

template <class T>
void PrintParse(const char* text, std::chars_format format) {
  // from_chars leaves the value alone when nothing matches, so -7 in the output shows that it was
  // not written: 'abc' in general format prints invalid, 0 characters used and -7.
  T value = T(-7);
  const auto result = std::from_chars(text, text + std::strlen(text), value, format);
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::printf("parse '%s' %d %s used %d -> %.*s\n", text, int(format), ErrorName(result.ec),
              int(result.ptr - text), int(written.ptr - buffer), buffer);
}

struct Counter {
  struct promise_type {
    int value = 0;
    Counter get_return_object() {
      return Counter{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Suspending at the end keeps the frame alive, so that done() and the promise can still be
    // read; in return the holder of the handle has to destroy it.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // The rethrown exception leaves through resume(), and the coroutine then counts as suspended
    // at its final point, with done() true.
    void unhandled_exception() { throw; }
  };
  std::coroutine_handle<promise_type> handle;
};

struct Yield {
  int value;
  bool await_ready() const noexcept { return false; }
  // Returning void leaves the coroutine suspended and hands control back to the caller of
  // resume(), which finds the value in the promise.
  void await_suspend(std::coroutine_handle<Counter::promise_type> h) const {
    h.promise().value = value;
  }
  void await_resume() const noexcept {}
};

Counter CountToThreeThenThrow() {
  for (int i = 1; i <= 3; ++i) co_await Yield{i};
  throw 42;
}

void PrintCoroutine() {
  Counter counter = CountToThreeThenThrow();
  // Four rounds: values 1, 2 and 3 with done 0, then the throw of 42, after which the promise
  // still holds 3 and done is 1.
  while (!counter.handle.done()) {
    try {
      counter.handle.resume();
    } catch (int thrown) {
      std::printf("coroutine threw %d\n", thrown);
    }
    std::printf("coroutine value %d done %d\n", counter.handle.promise().value,
                int(counter.handle.done()));
  }
  const std::coroutine_handle<> erased = counter.handle;
  std::printf(
      "coroutine erased equal %d, from address equal %d, hash equal %d\n",
      int(erased == std::coroutine_handle<>::from_address(counter.handle.address())),
      int(std::coroutine_handle<Counter::promise_type>::from_address(erased.address()) ==
          counter.handle),
      int(std::hash<std::coroutine_handle<>>()(erased) == std::hash<void*>()(erased.address())));
  // Resuming the no-op coroutine has no effect; it only has to return.
  std::noop_coroutine().resume();
  counter.handle.destroy();
}

}  // namespace

int main() {
  // A fixed start makes both builds print the same values in the same order. It must not be 0,
  // which the shifts and xors below would turn into 0 again.
  std::uint64_t state = 88172645463325252ull;
  const auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  const float floats[] = {0.f,       -0.f,          0.1f,         1.f,        100.f,     1e7f,
                          1.5e-5f,   3.4028235e38f, 1e-45f,       16777216.f, 123456.7f, 0.3f,
                          8388608.f, 1e10f,         9.999999e-5f, 1e-4f};
  // 9007199254740993 is 2^53 + 1, which a double cannot hold; it is stored as 9007199254740992.
  const double doubles[] = {0.,     0.1,    1e23, 5e-324,  1.7976931348623157e308,
                            1024.0, 1e21,   1e22, 123.456, 9007199254740993.0,
                            1e-5,   0.0001, 1e15, 1e16,    1e17,
                            0.5};
  for (float value : floats) PrintTexts(value);
  for (double value : doubles) PrintTexts(value);
  for (int i = 0; i < 2000; ++i) {
    // Raw bit patterns can give any kind of value, NaN, infinities and subnormals included.
    const auto bits = static_cast<std::uint32_t>(next());
    float value;
    std::memcpy(&value, &bits, sizeof value);
    PrintTexts(value);
  }
  for (int i = 0; i < 2000; ++i) {
    const std::uint64_t bits = next();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    PrintTexts(value);
  }
  // Powers of two: the gap below is half the gap above, where shortest forms are hardest.
  for (int e = -149; e < 128; ++e) PrintTexts(std::ldexp(1.0f, e));
  for (int e = -1074; e < 1024; ++e) PrintTexts(std::ldexp(1.0, e));
  PrintTexts(std::numeric_limits<double>::infinity());
  PrintTexts(-std::numeric_limits<float>::infinity());
  PrintTexts(std::numeric_limits<double>::quiet_NaN());
  // Unlike strtod, from_chars takes no leading space, plus sign or 0x prefix: '+1' is invalid, and
  // '0x1p3' in hex format reads just the 0. '1.8p1' in hex format is 1.5 times 2, so 3.
  const char* texts[] = {"1.5",   "-2.25e3", "  1",   "+1",        "1e",    "1e+",      "1.e5",
                         ".5",    "-.5e-2x", "inf",   "-Infinity", "nan",   "nan(abc)", "NaN(",
                         "1e400", "1e-400",  "0x1p3", "1p3",       "1.8p1", "abc",      "",
                         "-",     "12.34.5", "1E5",   "5e-324"};
  for (const char* text : texts) {
    // The format changes how far a text is read: '-2.25e3' is -2250 in general format, while fixed
    // stops before the e, with 5 characters used and -2.25.
    for (auto format : {std::chars_format::general, std::chars_format::fixed,
                        std::chars_format::scientific, std::chars_format::hex}) {
      PrintParse<double>(text, format);
      PrintParse<float>(text, format);
    }
  }
  PrintCoroutine();
}
