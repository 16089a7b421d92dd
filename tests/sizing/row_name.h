#pragma once

#include <gtest/gtest.h>

#include <string>

namespace sizing_test {

// Names each row of a table test after its `name` field, so a failure points at the row.
struct RowName {
  template <typename Row>
  std::string operator()(const testing::TestParamInfo<Row>& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace sizing_test
