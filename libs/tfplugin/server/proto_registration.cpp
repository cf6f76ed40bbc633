// Every generated protobuf file registers its descriptors while the program initialises: each one
// parses its whole encoded file, about 2 million instructions before main for the protocol files and
// protobuf's own, most of the time before main. The static build links with --wrap of the
// registration (CMakeLists.txt) and it does nothing instead: the first use of a message's descriptor
// or reflection registers its file and the files it imports then (protobuf does that itself), and
// the plugin never looks a type up by name in the generated pool before that.
namespace google::protobuf::internal {
struct DescriptorTable;
}

extern "C" void __wrap__ZN6google8protobuf8internal20AddDescriptorsRunnerC1EPKNS1_15DescriptorTableE(
    void*, const google::protobuf::internal::DescriptorTable*) {}
