/*
 * Gives all callers one shared hub object to connect and emit through.
 */
#include "OrderDataModelControl.h"

COrderDataModelControl* COrderDataModelControl::instance()
{
    static COrderDataModelControl* hub = new COrderDataModelControl;
    return hub;
}
