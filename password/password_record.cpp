/*
 * Holds the password layer's one record and resets it by assignment.
 */
#include "password/password_record.h"

namespace password {

Record record;

void ResetRecord() { record = Record{}; }

}  // namespace password
