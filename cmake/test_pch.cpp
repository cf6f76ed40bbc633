// The unit that builds the test binaries' precompiled header (cmake/Orvalis.cmake).
