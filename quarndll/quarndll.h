// The calls of our stand-in for the outside package's library that writes intermediate files.
//
// Every text that names something is passed with its length in characters; trailing
// blanks of a name are not part of it. Values, numbers and tables are passed by
// reference. Each call returns 0 when it did what was asked; any other value means it
// failed, and then it has written one line on standard error naming the file and the
// cause. The library keeps the state of one session between calls (an outside library
// offering exactly these calls has nowhere else to keep it).
#pragma once

// Starts a session (`name` is the package's name, `mode` and `value` are not used).
int QF_ACTIVATE_SESSION(const char* name, const int& name_len, const int& mode,
                        const float& value);

// Assigns the workspace variable `handle` with the structure type `type` ("fields()"),
// empty; an assigned handle of that name is emptied.
int QF_ASSIGN_HANDLE(const char* handle, const int& handle_len, const char* type,
                     const int& type_len);

// Copies one field into the workspace variable named before the dot of `field`.
// `direction` is "<--" (into the workspace). `type` is "string" (size characters,
// ndims 1), "int32", "float32" or "float64" (one number: ndims and size 0), or
// "float32[]" or "float64[]" (size values, ndims 1). A size of 0 passes no value.
int QF_TRANSFER(const char* field, const int& field_len, const char* direction,
                const int& direction_len, const char* type, const int& type_len,
                const void* value, const int& ndims, const int& size);

// Names the file that the next puts write into; the destination type is "Q2".
int QF_SELECT_DESTINATION(const char* destination, const int& destination_len,
                          const char* destination_type, const int& destination_type_len);

// Writes the fields of `handle` as one block of the destination file. `what` is "data";
// `flag` is not used. Status "new" creates the file (replacing one that exists); a blank
// status appends the block, creating the file when there is none. `description` is kept
// with the block.
int QF_PUT(const char* handle, const int& handle_len, const char* what, const int& what_len,
           const int& flag, const char* status, const int& status_len,
           const char* description, const int& description_len);

// Releases the workspace variable `handle`.
int QF_RELEASE_HANDLE(const char* handle, const int& handle_len);

// Ends the session: every workspace variable and the destination are dropped.
int QF_DEACTIVATE_SESSION();

