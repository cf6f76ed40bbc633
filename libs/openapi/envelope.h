#pragma once
// The envelopes the dashboard-app API wraps its answers in: one item, a page of items, or a list
// of items. Their tables are built where a record type is wrapped.
#include <optional>
#include <vector>

#include "libs/openapi/record.h"

namespace openapi {

template <class T>
struct ItemOf {
  T Item;
  static const RecordDesc& Describe() {
    static const RecordDesc d = Record<ItemOf>("ItemOf", KeyOrder::Declared).Req(&ItemOf::Item, "item").Build();
    return d;
  }
};

template <class T>
struct PageOf {
  std::optional<std::vector<T>> Items;
  float Page = 0, PerPage = 0, Total = 0;
  static const RecordDesc& Describe() {
    static const RecordDesc d = Record<PageOf>("PageOf", KeyOrder::Declared)
                                    .Req(&PageOf::Items, "items")
                                    .Req(&PageOf::Page, "page")
                                    .Req(&PageOf::PerPage, "perPage")
                                    .Req(&PageOf::Total, "total")
                                    .Build();
    return d;
  }
};

template <class T>
struct ItemsOf {
  std::optional<std::vector<T>> Items;
  static const RecordDesc& Describe() {
    static const RecordDesc d = Record<ItemsOf>("ItemsOf", KeyOrder::Declared).Req(&ItemsOf::Items, "items").Build();
    return d;
  }
};

}  // namespace openapi
