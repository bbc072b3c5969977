/*
 * Tests the console readers on in-memory streams, checking both what ReadNumber and ReadWord
 * return and exactly which bytes each leaves unread for the next read. TextStream owns both the
 * text and the stream over it, and closes the stream when destroyed. Rest empties what is left, so
 * it is called last in each case.
 */
#include "calibrate/console_reading.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A stream over the given bytes, as the calculator's standard input.
class TextStream {
 public:
  explicit TextStream(const std::string& text) : text_(text) {
    // fmemopen gets no empty buffer; an empty text opens /dev/null instead, which reads straight
    // to end of file.
    file_ = text_.empty() ? std::fopen("/dev/null", "r")
                          : fmemopen(&text_[0], text_.size(), "r");
  }
  ~TextStream() { std::fclose(file_); }
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;
  std::FILE* get() const { return file_; }
  std::string Rest() const {
    std::string rest;
    for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) rest.push_back(static_cast<char>(c));
    return rest;
  }

 private:
  std::string text_;
  std::FILE* file_;
};

// value holds -123 beforehand, so a failed read must leave it untouched.
struct NumberCase {
  const char* text;
  NumberReading reading;
  double value;      // when read
  const char* rest;  // what stays unread for the next read
};

TEST(ReadNumber, ReadsDecimalNumbersAndLeavesWhatFollows) {
  // Only decimal forms count: "0,5" and "0x1p3" stop after the 0, and inf and nan stay unread as
  // non-numbers. An out-of-range exponent is consumed whole; "1e+" is consumed, but "1e 5" leaves
  // " 5". Leading blanks and newlines are skipped first.
  const NumberCase cases[] = {
      {"4.716579e+03", NumberRead, 4716.579, ""},
      {" \n\t-2.05e1\n", NumberRead, -20.5, "\n"},
      {"+.5 7", NumberRead, 0.5, " 7"},
      {"7.", NumberRead, 7.0, ""},
      {"2500E-3x", NumberRead, 2.5, "x"},
      {"20abc", NumberRead, 20.0, "abc"},
      {"0,5", NumberRead, 0.0, ",5"},
      {"0x1p3", NumberRead, 0.0, "x1p3"},
      {"1e999999999999999999999", NumberOutOfRange, 0.0, ""},
      {"1e400", NumberOutOfRange, 0.0, ""},
      {"1e-400", NumberOutOfRange, 0.0, ""},
      {"abc", NotANumber, 0.0, "abc"},
      {"inf", NotANumber, 0.0, "inf"},
      {"nan", NotANumber, 0.0, "nan"},
      {".", NotANumber, 0.0, ""},
      {"-x", NotANumber, 0.0, "x"},
      {"1e+", NotANumber, 0.0, ""},
      {"1e 5", NotANumber, 0.0, " 5"},
      {"  \n ", NotANumber, 0.0, ""},
      {"", NotANumber, 0.0, ""},
  };
  for (const NumberCase& c : cases) {
    TextStream in(c.text);
    double value = -123.0;
    EXPECT_EQ(ReadNumber(in.get(), &value), c.reading) << c.text;
    EXPECT_EQ(value, c.reading == NumberRead ? c.value : -123.0) << c.text;
    EXPECT_EQ(in.Rest(), c.rest) << c.text;
  }
}

struct WordCase {
  const char* text;
  const char* word;
  const char* rest;
};

TEST(ReadWord, SkipsWhiteSpaceAndStopsAtTheNext) {
  // Leading whitespace, newlines included, is skipped; the word ends at the next whitespace, which
  // stays unread, and bytes above 0x7F belong to the word. Input with no word gives an empty word.
  const WordCase cases[] = {
      {"C\n20", "C", "\n20"},
      {"\n\n \t F 68", "F", " 68"},
      {"Celsius\n", "Celsius", "\n"},
      {"\xF8" "C\r\n", "\xF8" "C", "\r\n"},
      {"  \n", "", ""},
      {"", "", ""},
  };
  for (const WordCase& c : cases) {
    TextStream in(c.text);
    EXPECT_EQ(ReadWord(in.get()), c.word) << c.text;
    EXPECT_EQ(in.Rest(), c.rest) << c.text;
  }
}

}  // namespace
