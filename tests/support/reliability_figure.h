// The figures the reliability tests measure (crash points swept, corrupted files tried...): each
// is printed, and under CTest (THRONG_TEST set, the build folder as working folder) appended to
// reliability-summary.txt there, which tools/test prints at its end.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace test_support {

inline void ReportFigure(const std::string& line) {
  std::cout << line << std::endl;
  if (std::getenv("THRONG_TEST") != nullptr)
    std::ofstream("reliability-summary.txt", std::ios::app) << line << '\n';
}

}  // namespace test_support
