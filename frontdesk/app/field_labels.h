// The front desk's names of the columns its windows fill, for a refusal to name the field.
#pragma once

namespace frontdesk {
// Sets the labels the front desk's windows give the columns they fill (db::setFieldLabels), so
// that a value the database refuses names its field as the window does. Called at start.
void installFieldLabels();
} // namespace frontdesk
