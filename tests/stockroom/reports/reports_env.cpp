// The back-store documents fixture, shared with the document tests.
#include "stockroom/documents/documents_env.cpp"
