// The owner of the test programs' shared precompiled header: it compiles the header and has
// nothing else to build. GoogleTest's main makes it a program like the tests that share it.
