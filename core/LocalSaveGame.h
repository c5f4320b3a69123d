#pragma once

namespace fk {

// The local copy of the last unsaved story progress. The file format and the
// push to the server come with the story engine's saves; for now the root only
// owns the object.
class LocalSaveGame {};

} // namespace fk
