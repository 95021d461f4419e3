#pragma once
// Command ids of the trade gateway (DUV) and the customer centre (CCS). Both
// links share the frame and most request bodies; one id names a request and
// its reply, the others are pushes the server sends unasked.
#include <cstdint>

namespace DuvMsgId {
enum : uint32_t {
    MSG_ID_CCS_HEARTBEAT = 150001,          // req to CCS, empty body
    MSG_ID_CCS_QUOTE_CHANGE = 150002,       // req and push, CCS QuoteChange
    MSG_ID_CCS_RECONNECT = 150003,          // req to CCS, ReconnectionReq

    MSG_ID_LOGIN = 200000,                  // loginRequest / loginResponse
    MSG_ID_LOGOUT = 200001,                 // logoutRequest
    MSG_ID_CHECK_TOKEN = 200002,            // checkTokenRequest
    MSG_ID_VERIFY_SESSION = 200004,         // verifySession (gateway only)
    MSG_ID_CHANGE_PWD = 200009,             // changePassword
    MSG_ID_REGENERATE_PWD = 200015,         // requestRegeneratePasswd

    MSG_ID_ADD_ORDER = 300001,              // AddOrderRequest
    MSG_ID_CHANGE_ORDER = 300002,           // ChangeOrderRequest
    MSG_ID_CANCEL_ORDER = 300003,           // CancelOrderRequest
    MSG_ID_BULK_CANCEL_ORDER = 300006,      // BulkCancelRequest
    MSG_ID_ACTIVE_ORDER = 300007,           // ActiveOrderRequest
    MSG_ID_INACTIVE_ORDER = 300008,         // InactiveOrderRequest
    MSG_ID_QUOTE_REQUEST = 300010,          // QuoteRequest, no reply handled

    MSG_ID_PUSH_LOGIN_SESSION = 300103,     // push loginSession

    MSG_ID_QUERY_ACCOUNT_INFO = 300200,     // queryAccountInfoRequest / queryCacheAccountInfoResponse
    MSG_ID_QUERY_ACCOUNT_POSITION = 300201, // queryAccountPositionRequest / queryCacheAccountPositionResponse
    MSG_ID_QUERY_BOD_POSITION = 300202,     // queryBodAccountPositionRequest / ...Response
    MSG_ID_QUERY_HIS_ORDER = 300203,        // queryAccountOrderHisRequest / ...Response
    MSG_ID_QUERY_HIS_TRANS = 300204,        // queryAccountTransHisRequest / ...Response
    MSG_ID_QUERY_TODAY_TRANS = 300205,      // queryTransRequest / queryTransResponse
    MSG_ID_QUERY_TODAY_ORDER = 300206,      // queryOrderRequest / queryOrderResponse
    MSG_ID_QUERY_CCY_ACCOUNT_INFO = 300211, // per-currency account query

    MSG_ID_PUSH_ORDER = 400000,             // push OrderResponse
    MSG_ID_PUSH_ERR_ORDER = 400004,         // push OrderResponse (rejected)
    MSG_ID_PUSH_ACCOUNT_INFO = 490000,      // push AcctInfoResponse
    MSG_ID_PUSH_POSITION_INFO = 490001,     // push PositionInfoResponse
    MSG_ID_PUSH_CCY_ACCOUNT_INFO = 490002,  // push AcctInfoResponse, per currency
    MSG_ID_PUSH_TRANS_INFO = 500002,        // push TradeInfoResponse
};
} // namespace DuvMsgId
