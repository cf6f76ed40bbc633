// The data stream lifecycle's schema.
#include "internal/ferrisk/index/data_stream_lifecycle/data_stream_lifecycle.h"

#include "internal/connection/connection.h"
#include "libs/framework/booldefault/booldefault.h"
#include "libs/framework/listvalidator/listvalidator.h"
#include "libs/framework/stringdefault/stringdefault.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"
#include "libs/framework/stringvalidator/stringvalidator.h"

namespace ferrisk::index::data_stream_lifecycle {

namespace fw = framework;

// Defines what a user may write and which values Terraform fills in. The other code leans on it in
// several places: TfModel needs a field for each entry, DownsamplingElementType takes its type
// from the "downsampling" attribute, and ReadBack repeats the default of "expand_wildcards" for
// imported resources. A change here has to be carried through to those as well.
fw::schema::Schema GetSchema() {
  // Retention and downsampling are optional but not computed, so Terraform insists that the state
  // after an apply equals the configured value; that is why PopulateFromAPI keeps the user's
  // spelling of an equal retention. "enabled" and "expand_wildcards" have defaults and must
  // therefore be computed too, which lets a plan show true and "open" when the configuration
  // leaves them out. The id keeps its known value during an update instead of showing as unknown.
  // At most ten downsampling rounds are accepted, and each needs both of its intervals.
  return fw::schema::Schema{
      .Description =
          "Configures the data stream lifecycle for the targeted data streams, see: "
          "https://docs.ferrisk.dev/api/data-stream-apis",
      .Attributes =
          {
              {"id",
               fw::schema::StringAttribute{.Description = "Internal identifier of the resource.",
                                           .Computed = true,
                                           .PlanModifiers = {framework::stringplanmodifier::UseStateForUnknown()}}},
              // Another name selects other data streams: the lifecycle moves by replacement, so the
              // streams of the old name do not keep it.
              {"name",
               fw::schema::StringAttribute{.Description = "Name of the data stream. Supports wildcards.",
                                           .Required = true,
                                           .PlanModifiers = {framework::stringplanmodifier::UseStateForUnknown(),
                                                             framework::stringplanmodifier::RequiresReplace()}}},
              {"data_retention",
               fw::schema::StringAttribute{.Description =
                                               "Every document added to this data stream will be stored at least "
                                               "for this time frame. When empty, every document in this data stream "
                                               "will be stored indefinitely",
                                           .Optional = true}},
              {"enabled", fw::schema::BoolAttribute{.Description = "Data stream lifecycle on/off.",
                                                    .Optional = true,
                                                    .Computed = true,
                                                    .Default = framework::booldefault::StaticBool(true)}},
              {"expand_wildcards",
               fw::schema::StringAttribute{
                   .Description = "Determines how wildcard patterns in the `indices` parameter match "
                                  "data streams and indices. Supports comma-separated values, such as "
                                  "`closed,hidden`.",
                   .Optional = true,
                   .Computed = true,
                   .Validators = {framework::stringvalidator::OneOf({"all", "open", "closed", "hidden", "none"})},
                   .Default = framework::stringdefault::StaticString("open")}},
              {"downsampling", fw::schema::ListNestedAttribute{.Description =
                                                                   "Downsampling configuration objects, each defining "
                                                                   "an after interval "
                                                                   "representing when the backing index is meant to be "
                                                                   "downsampled and a "
                                                                   "fixed_interval representing the downsampling "
                                                                   "interval.",
                                                               .Optional = true,
                                                               .NestedObject =
                                                                   fw::schema::NestedAttributeObject{
                                                                       .Attributes =
                                                                           {
                                                                               {"after",
                                                                                fw::schema::StringAttribute{.Description = "Interval representing when the "
                                                                                                                           "backing index is meant to be "
                                                                                                                           "downsampled",
                                                                                                            .Required =
                                                                                                                true}},
                                                                               {"fixed_interval", fw::schema::StringAttribute{.Description =
                                                                                                                                  "The interval at which to "
                                                                                                                                  "aggregate the original "
                                                                                                                                  "time series index.",
                                                                                                                              .Required = true}},
                                                                           }},
                                                               .Validators =
                                                                   {framework::listvalidator::SizeAtMost(10)}}},
          },
      .Blocks = {{"ferrisk_connection", connection::GetFkFWConnectionBlock("ferrisk_connection", false)}},
      .Version = 0,
  };
}

// Gives the type of one downsampling round, needed to build the list value in
// ConvertDownsamplingToModel, even a null one. Taking it from the schema means that the type is
// written down once: a field added to the nested object turns up here by itself, though
// DownsamplingTfModel still has to gain the matching member.
fw::attr::Type DownsamplingElementType() {
  // Built on the first call and then reused, so the whole schema is not put together again for
  // each conversion; the language makes this first initialization thread-safe. The key has to
  // match the attribute name in GetSchema. GetSchema in turn must not call this function, since
  // that would enter the initialization of the same static a second time.
  static const fw::attr::Type t = GetSchema().Attributes.at("downsampling").GetType().ElementType();
  return t;
}

}  // namespace ferrisk::index::data_stream_lifecycle
