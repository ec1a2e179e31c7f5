// The back store's names of the columns its windows fill, for a refusal to name the field.
#pragma once

namespace stockroom {
// Sets the labels the back store's windows give the columns they fill (db::setFieldLabels):
// every document kind's header fields by their captions, the lines' and the goods' columns.
// Called at start.
void installFieldLabels();
} // namespace stockroom
