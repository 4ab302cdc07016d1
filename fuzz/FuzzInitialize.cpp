// Every target reads its inputs where a launch of the program would.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::startApplication();
    return 0;
}
