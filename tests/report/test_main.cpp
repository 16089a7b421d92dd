#include <gtest/gtest.h>

#include <QCoreApplication>

// The application object sets the C library's locale from the environment, as it does in the
// program; the report has to write the same workbook whatever that locale is.
int main(int argc, char** argv) {
  const QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
