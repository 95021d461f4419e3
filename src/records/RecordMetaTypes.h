#pragma once
// Registers the records of this library that travel alone in a QVariant
// between threads. Run once at start-up, before any worker starts.
void registerRecordMetaTypes();
