#include "app/streams.hpp"

// A page's standard streams are its console, which is always there.
void prepare_standard_streams() {}
