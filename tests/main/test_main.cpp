#include <gtest/gtest.h>

#include "main/application.h"

// The window's tests run inside the program's own application object, so that an error escaping
// a command meets the same general error report as in the program.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  mainwindow::Application application(argc, argv);
  return RUN_ALL_TESTS();
}
