<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CNavigateBar</name>
    <message>
        <source>Trade</source>
        <translation>交易</translation>
    </message>
    <message>
        <source>Quote</source>
        <translation>行情</translation>
    </message>
    <message>
        <source>General</source>
        <translation>通用</translation>
    </message>
    <message>
        <source>Flash</source>
        <translation>閃電</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>圖表</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>設置</translation>
    </message>
</context>
<context>
    <name>CStatusBar</name>
    <message>
        <source>Trade Server</source>
        <translation>交易伺服器</translation>
    </message>
    <message>
        <source>Quote Server</source>
        <translation>行情伺服器</translation>
    </message>
    <message>
        <source>Message Bus</source>
        <translation>消息總線</translation>
    </message>
</context>
<context>
    <name>CTitleBar</name>
    <message>
        <source>Not Login</source>
        <translation>未登錄</translation>
    </message>
    <message>
        <source>Save Default Layout</source>
        <translation>保存默認佈局</translation>
    </message>
    <message>
        <source>Load Default Layout</source>
        <translation>載入默認佈局</translation>
    </message>
</context>
<context>
    <name>CTodoListDialog</name>
    <message>
        <source>Announcement</source>
        <translation>公告</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>上一條</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一條</translation>
    </message>
</context>
<context>
    <name>ScreemLockWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Client is locked</source>
        <translation>客戶端已鎖定</translation>
    </message>
    <message>
        <source>account</source>
        <translation>賬號</translation>
    </message>
    <message>
        <source>password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登錄</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Configuration read error</source>
        <translation>配置讀取錯誤</translation>
    </message>
    <message>
        <source>The account is empty, please re-enter</source>
        <translation>賬號為空，請重新輸入</translation>
    </message>
    <message>
        <source>The password is empty, please re-enter</source>
        <translation>密碼為空，請重新輸入</translation>
    </message>
    <message>
        <source>The Version number is empty</source>
        <translation>版本號為空</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Password error, please re-enter</source>
        <translation>密碼錯誤，請重新輸入</translation>
    </message>
</context>
<context>
    <name>UploadLogView</name>
    <message>
        <source>Log Upload</source>
        <translation>日誌上傳</translation>
    </message>
    <message>
        <source>date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>WexoClientMainWindow</name>
    <message>
        <source>Your trading account(%1) is currently in a inactive status, the functions for fund withdrawal will be restricted. You can reactivate your account by using the mobile application. For help, please contact our customer service by telephone or e-mail.</source>
        <translation>您的交易賬戶(%1)目前處於非活躍狀態，資金提取功能將受到限制。您可以通過手機應用程式重新激活賬戶。如需幫助，請通過電話或電子郵件聯繫我們的客戶服務。</translation>
    </message>
    <message>
        <source>Do you want to delete expired WatchLists?</source>
        <translation>是否刪除已過期的自選合約？</translation>
    </message>
</context>
<context>
    <name>AccountLineView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>賬戶</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未激活</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>CAboutView</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>《CorvuPro Document》</source>
        <translation>《CorvuPro 使用手冊》</translation>
    </message>
    <message>
        <source>《CorvuLite Document》</source>
        <translation>《CorvuLite 使用手冊》</translation>
    </message>
</context>
<context>
    <name>CComboTradeConfirmDialog</name>
    <message>
        <source>Order Confirm</source>
        <translation>訂單確認</translation>
    </message>
    <message>
        <source>Combo Order Confirm</source>
        <translation>組合訂單確認</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>賬戶</translation>
    </message>
    <message>
        <source>Don&apos;t show it again</source>
        <translation>不再提示</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>價格</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>數量</translation>
    </message>
    <message>
        <source>Trigger.P</source>
        <translation>觸發價</translation>
    </message>
    <message>
        <source>Profit</source>
        <translation>止盈</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>止損</translation>
    </message>
    <message>
        <source>Toler</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步長</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>EndDate</source>
        <translation>截止日期</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>有效期</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未激活</translation>
    </message>
    <message>
        <source>LongSell/ShortSell</source>
        <translation>長沽/短沽</translation>
    </message>
    <message>
        <source>OpenClose</source>
        <translation>開平</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
</context>
<context>
    <name>CCommonDateEdit</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>ExpiryDate</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>yyyy-M-d</source>
        <translation>yyyy-M-d</translation>
    </message>
</context>
<context>
    <name>CTradeConfirmDialog</name>
    <message>
        <source>Order Confirm</source>
        <translation>訂單確認</translation>
    </message>
    <message>
        <source>Don&apos;t show it again</source>
        <translation>不再提示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>賬戶</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>價格</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>數量</translation>
    </message>
    <message>
        <source>Trigger.P</source>
        <translation>觸發價</translation>
    </message>
    <message>
        <source>Profit</source>
        <translation>止盈</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>止損</translation>
    </message>
    <message>
        <source>Toler</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步長</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>有效期</translation>
    </message>
    <message>
        <source>EndDate</source>
        <translation>截止日期</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未激活</translation>
    </message>
    <message>
        <source>LongSell/ShortSell</source>
        <translation>長沽/短沽</translation>
    </message>
    <message>
        <source>Pre/Post</source>
        <translation>盤前/盤後</translation>
    </message>
    <message>
        <source>OpenClose</source>
        <translation>開平</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>買入</translation>
    </message>
</context>
<context>
    <name>ComboTradeConfirmItemDelegate</name>
    <message>
        <source>Long</source>
        <translation>買入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>賣出</translation>
    </message>
</context>
<context>
    <name>CommonLineView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>備註</translation>
    </message>
</context>
<context>
    <name>CommonMessageBox</name>
    <message>
        <source>Don&apos;t show it again</source>
        <translation>不再提示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Go Purchase</source>
        <translation>去購買</translation>
    </message>
</context>
<context>
    <name>QuoteStatusView</name>
    <message>
        <source>Premium/Discount:</source>
        <translation>溢價/折價:</translation>
    </message>
</context>
<context>
    <name>TradeRight</name>
    <message>
        <source>No Hong Kong futures trading authority!</source>
        <translation>沒有香港期貨交易權限！</translation>
    </message>
    <message>
        <source>No Hong Kong stock trading authority!</source>
        <translation>沒有香港股票交易權限！</translation>
    </message>
    <message>
        <source>No Chicago Board of Trade authority!</source>
        <translation>沒有芝加哥期貨交易所交易權限！</translation>
    </message>
    <message>
        <source>No Chicago Mercantile Exchange authority!</source>
        <translation>沒有芝加哥商業交易所交易權限！</translation>
    </message>
    <message>
        <source>No COMEX trading authority!</source>
        <translation>沒有COMEX交易權限！</translation>
    </message>
    <message>
        <source>No NYMEX trading authority!</source>
        <translation>沒有NYMEX交易權限！</translation>
    </message>
    <message>
        <source>No SGX trading authority!</source>
        <translation>沒有新加坡交易所交易權限！</translation>
    </message>
    <message>
        <source>No ICE trading authority!</source>
        <translation>沒有ICE交易權限！</translation>
    </message>
</context>
<context>
    <name>UiMarketDataManage</name>
    <message>
        <source>Since you have logged in to other devices(%1), %2 the real-time quotation of this device has been degraded. If you need to recover, please log in again after exiting the software.</source>
        <translation>由於您已在其他設備(%1)登錄，本設備%2實時行情已被降級。如需恢復，請退出軟件後重新登錄。</translation>
    </message>
    <message>
        <source>all</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>some</source>
        <translation>部分</translation>
    </message>
</context>
<context>
    <name>UiMsgNotifyManage</name>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Exit the program?</source>
        <translation>確定退出程式？</translation>
    </message>
    <message>
        <source>Inactive Order</source>
        <translation>失效訂單</translation>
    </message>
    <message>
        <source>Active Order</source>
        <translation>生效訂單</translation>
    </message>
    <message>
        <source>Cancel all order</source>
        <translation>撤銷全部訂單</translation>
    </message>
    <message>
        <source>Cancel all order?</source>
        <translation>確定撤銷全部訂單？</translation>
    </message>
    <message>
        <source>Set all order Inactive?</source>
        <translation>確定將全部訂單設為失效？</translation>
    </message>
    <message>
        <source>Set all order Active?</source>
        <translation>確定將全部訂單設為生效？</translation>
    </message>
    <message>
        <source>LO</source>
        <translation>限價單</translation>
    </message>
    <message>
        <source>Cancel Order</source>
        <translation>撤單</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未激活</translation>
    </message>
    <message>
        <source>The %1 quote on your device is delayed for at least 15 minutes. Do you confirm that you still want to send it out?</source>
        <translation>您設備上%1的行情至少延遲15分鐘，是否確認仍要發出？</translation>
    </message>
    <message>
        <source>Deal order %1 abnormal. error code:%2, error message:%3</source>
        <translation>訂單%1異常。錯誤碼：%2，錯誤信息：%3</translation>
    </message>
    <message>
        <source>Error code:%1, error message:%2</source>
        <translation>錯誤碼：%1，錯誤信息：%2</translation>
    </message>
</context>
<context>
    <name>CUILoginManage</name>
    <message>
        <source>Connecting service, please log in again!</source>
        <translation>正在連接服務，請重新登錄！</translation>
    </message>
    <message>
        <source>Session timed out, please log in again!</source>
        <translation>會話超時，請重新登錄！</translation>
    </message>
    <message>
        <source>Your customer number has been forced offline!</source>
        <translation>您的客戶號已被強制下線！</translation>
    </message>
</context>
<context>
    <name>COrderMsgAnalysisManage</name>
    <message>
        <source>Reject</source>
        <translation>拒絕</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>待處理</translation>
    </message>
    <message>
        <source>Queue</source>
        <translation>排隊</translation>
    </message>
    <message>
        <source>Part Fill</source>
        <translation>部分成交</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>全部成交</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>已撤單</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未激活</translation>
    </message>
    <message>
        <source>Approval</source>
        <translation>審批中</translation>
    </message>
    <message>
        <source>Account is empty!</source>
        <translation>賬戶為空！</translation>
    </message>
    <message>
        <source>Operatorflag is empty!</source>
        <translation>操作標誌為空！</translation>
    </message>
    <message>
        <source>Symbol is empty!</source>
        <translation>代碼為空！</translation>
    </message>
    <message>
        <source>Quantity is empty!</source>
        <translation>數量為空！</translation>
    </message>
    <message>
        <source>Runner is empty!</source>
        <translation>下單人為空！</translation>
    </message>
    <message>
        <source>Exchange is empty!</source>
        <translation>交易所為空！</translation>
    </message>
    <message>
        <source>Principaltype is empty!</source>
        <translation>委託類型為空！</translation>
    </message>
    <message>
        <source>instruction1 error!</source>
        <translation>指令字錯誤！</translation>
    </message>
    <message>
        <source>AlgoCmd error!</source>
        <translation>算法指令錯誤！</translation>
    </message>
    <message>
        <source>TolerPrice must be greater than 0!</source>
        <translation>容差價必須大於0！</translation>
    </message>
    <message>
        <source>OrderNo is empty!</source>
        <translation>訂單號為空！</translation>
    </message>
    <message>
        <source>Quantity invalid!</source>
        <translation>數量無效！</translation>
    </message>
    <message>
        <source>Price invalid!</source>
        <translation>價格無效！</translation>
    </message>
    <message>
        <source>Symbol is empty</source>
        <translation>代碼為空</translation>
    </message>
    <message>
        <source>Exchange is empty</source>
        <translation>交易所為空</translation>
    </message>
    <message>
        <source>Quantity is empty</source>
        <translation>數量為空</translation>
    </message>
    <message>
        <source>No current contract is known for %1: the order was not sent.</source>
        <translation>未知 %1 的當前合約：訂單未發送。</translation>
    </message>
</context>
<context>
    <name>COrderAnalysisAssist</name>
    <message>
        <source>Long</source>
        <translation>買入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>賣出</translation>
    </message>
    <message>
        <source>Deposit</source>
        <translation>存入</translation>
    </message>
    <message>
        <source>Withdraw</source>
        <translation>取出</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>凍結</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>解凍</translation>
    </message>
    <message>
        <source>Inative-algo</source>
        <translation>未激活-算法</translation>
    </message>
    <message>
        <source>Pending Submit</source>
        <translation>待提交</translation>
    </message>
</context>
<context>
    <name>CUIOrderDataManage</name>
    <message>
        <source>Failed to obtain user information</source>
        <translation>獲取用戶信息失敗</translation>
    </message>
    <message>
        <source>Unable to get clientId!</source>
        <translation>無法獲取客戶號！</translation>
    </message>
    <message>
        <source>Active account: %1 OrderNo:%2</source>
        <translation>激活 賬戶：%1 訂單號：%2</translation>
    </message>
    <message>
        <source>Inactive account: %1 OrderNo:%2</source>
        <translation>停用 賬戶：%1 訂單號：%2</translation>
    </message>
    <message>
        <source>Cannot modify the order without the SpreadTable parameter!</source>
        <translation>缺少價位表參數，無法改單！</translation>
    </message>
    <message>
        <source>History query failed. error code:%1, error message:%2</source>
        <translation>歷史查詢失敗。錯誤碼：%1，錯誤信息：%2</translation>
    </message>
</context>
<context>
    <name>PositionOperate</name>
    <message>
        <source>The working orders of %1 could not be read in time.</source>
        <translation>未能及時讀取 %1 的掛單。</translation>
    </message>
    <message>
        <source>%1 Nothing was sent.</source>
        <translation>%1未發送任何訂單。</translation>
    </message>
    <message>
        <source>The symbol or account changed while the question was open (%1, account %2; now %3, account %4).</source>
        <translation>詢問期間代碼或賬戶已改變（%1，賬戶 %2；現為 %3，賬戶 %4）。</translation>
    </message>
    <message>
        <source>The position in %1 changed while the question was open: it was %2, it is now %3. A new press is sized from the position now.</source>
        <translation>詢問期間 %1 的持倉已改變：原為%2，現為%3。再次操作將按當前持倉下單。</translation>
    </message>
    <message>
        <source>flat</source>
        <translation>無持倉</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Failed to obtain user login info. Please check it.</source>
        <translation>獲取用戶登錄信息失敗，請檢查。</translation>
    </message>
    <message>
        <source>reverse</source>
        <translation>反手</translation>
    </message>
    <message>
        <source>close</source>
        <translation>平倉</translation>
    </message>
    <message>
        <source>long</source>
        <translation>多頭</translation>
    </message>
    <message>
        <source>short</source>
        <translation>空頭</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>買入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>賣出</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>賣</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>買</translation>
    </message>
    <message>
        <source>Current position:%1 %2. Current long quantity %3 and short quantity %4 don&apos;t deal yet. 
Are you sure to %5 current position?</source>
        <translation>當前持倉：%1 %2。當前買入數量 %3 和賣出數量 %4 尚未成交。
確定要%5當前持倉嗎？</translation>
    </message>
    <message>
        <source>Position quantity is zero.</source>
        <translation>持倉數量為零。</translation>
    </message>
    <message>
        <source>%1 1 price is invalid. Can not %2 the position.</source>
        <translation>%1一價無效，無法%2持倉。</translation>
    </message>
    <message>
        <source>Failed to set price. Maybe the quote data is invalid.</source>
        <translation>設置價格失敗，行情數據可能無效。</translation>
    </message>
</context>
<context>
    <name>COrderConversion</name>
    <message>
        <source>Order price deviates from the market price by more than %1 times, do you want to confirm that it still needs to be sent?</source>
        <translation>委託價偏離市價超過%1倍，確定仍要發送嗎？</translation>
    </message>
    <message>
        <source>The price deviates from the set warning value. Are you sure you want to continue placing the order?</source>
        <translation>價格偏離設定的警示值，確定要繼續下單嗎？</translation>
    </message>
    <message>
        <source>The order quantity deviates from the set warning value. Are you sure you want to continue placing the order?</source>
        <translation>下單數量偏離設定的警示值，確定要繼續下單嗎？</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>待處理</translation>
    </message>
    <message>
        <source>Queue</source>
        <translation>排隊</translation>
    </message>
    <message>
        <source>Partial Filled</source>
        <translation>部分成交</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>全部成交</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>已撤單</translation>
    </message>
    <message>
        <source>Inative-algo</source>
        <translation>未激活-算法</translation>
    </message>
    <message>
        <source>Pending Submit</source>
        <translation>待提交</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未生效</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>拒絕</translation>
    </message>
    <message>
        <source>FAK</source>
        <translation>FAK</translation>
    </message>
    <message>
        <source>FOK</source>
        <translation>FOK</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>當日</translation>
    </message>
    <message>
        <source>GTC</source>
        <translation>撤單前有效</translation>
    </message>
    <message>
        <source>GTD</source>
        <translation>指定日期前有效</translation>
    </message>
    <message>
        <source>MO</source>
        <translation>市價單</translation>
    </message>
    <message>
        <source>TSO</source>
        <translation>追蹤止損</translation>
    </message>
    <message>
        <source>BBO</source>
        <translation>BBO</translation>
    </message>
    <message>
        <source>SLO</source>
        <translation>止損限價</translation>
    </message>
    <message>
        <source>SMO</source>
        <translation>止損市價</translation>
    </message>
    <message>
        <source>OCO</source>
        <translation>二擇一</translation>
    </message>
    <message>
        <source>MIT</source>
        <translation>MIT</translation>
    </message>
    <message>
        <source>LIT</source>
        <translation>LIT</translation>
    </message>
    <message>
        <source>TSTP</source>
        <translation>TSTP</translation>
    </message>
    <message>
        <source>TSTL</source>
        <translation>TSTL</translation>
    </message>
    <message>
        <source>Trigger By Raise</source>
        <translation>升觸發</translation>
    </message>
    <message>
        <source>Trigger By Fall</source>
        <translation>跌觸發</translation>
    </message>
    <message>
        <source>LO</source>
        <translation>限價單</translation>
    </message>
    <message>
        <source> Inactive</source>
        <translation> 未生效</translation>
    </message>
    <message>
        <source>AO</source>
        <translation>競價盤</translation>
    </message>
    <message>
        <source>Odd Lot</source>
        <translation>碎股盤</translation>
    </message>
    <message>
        <source>LO(Enhanced)</source>
        <translation>增強限價單</translation>
    </message>
    <message>
        <source>Book Trade</source>
        <translation>登記成交</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>買入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>賣出</translation>
    </message>
</context>
<context>
    <name>NewInfoDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>OpenAndColsePosition</name>
    <message>
        <source>Long</source>
        <translation>買入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>賣出</translation>
    </message>
</context>
<context>
    <name>CLoginDialog</name>
    <message>
        <source>Configuration read error</source>
        <translation>配置讀取錯誤</translation>
    </message>
    <message>
        <source>The clientID is empty, please re-enter</source>
        <translation>客戶號為空，請重新輸入</translation>
    </message>
    <message>
        <source>The password is empty, please re-enter</source>
        <translation>密碼為空，請重新輸入</translation>
    </message>
    <message>
        <source>The Version number is empty</source>
        <translation>版本號為空</translation>
    </message>
    <message>
        <source>Please change the password.</source>
        <translation>請修改密碼。</translation>
    </message>
    <message>
        <source>The password is about to expire, please change the password.</source>
        <translation>密碼即將過期，請修改密碼。</translation>
    </message>
    <message>
        <source>Change password successfully, please login again.</source>
        <translation>修改密碼成功，請重新登錄。</translation>
    </message>
    <message>
        <source>Reset password successfully, please check.</source>
        <translation>重置密碼成功，請查收。</translation>
    </message>
    <message>
        <source>The password has expired, please change the password</source>
        <translation>密碼已過期，請修改密碼</translation>
    </message>
    <message>
        <source>Verification code cannot be empty</source>
        <translation>驗證碼不能為空</translation>
    </message>
    <message>
        <source>New password cannot be empty!</source>
        <translation>新密碼不能為空！</translation>
    </message>
    <message>
        <source>confirm password can not be blank!</source>
        <translation>確認密碼不能為空！</translation>
    </message>
    <message>
        <source>The two passwords entered are inconsistent!</source>
        <translation>兩次輸入的密碼不一致！</translation>
    </message>
    <message>
        <source>Password should be 8-16 digits</source>
        <translation>密碼應為8-16位</translation>
    </message>
    <message>
        <source>Spaces not allowed in Password!</source>
        <translation>密碼中不允許有空格！</translation>
    </message>
    <message>
        <source>The password must contains numbers, letters and special characters at the same time!</source>
        <translation>密碼必須同時包含數字、字母和特殊字符！</translation>
    </message>
    <message>
        <source>ClientID cannot be empty</source>
        <translation>客戶號不能為空</translation>
    </message>
    <message>
        <source>Email </source>
        <translation>郵箱</translation>
    </message>
    <message>
        <source>Phone number </source>
        <translation>手機號</translation>
    </message>
    <message>
        <source>cannot be empty</source>
        <translation>不能為空</translation>
    </message>
    <message>
        <source>You have successfully logged in, you cannot cancel.</source>
        <translation>您已成功登錄，無法取消。</translation>
    </message>
    <message>
        <source>Connecting service, please log in again!</source>
        <translation>正在連接服務，請重新登錄！</translation>
    </message>
    <message>
        <source>buy service</source>
        <translation>購買服務</translation>
    </message>
</context>
<context>
    <name>CMainLoginWidget</name>
    <message>
        <source>Input clientID</source>
        <translation>請輸入客戶號</translation>
    </message>
    <message>
        <source>Input password</source>
        <translation>請輸入密碼</translation>
    </message>
    <message>
        <source>Remember me</source>
        <translation>記住密碼</translation>
    </message>
    <message>
        <source>Auto Login</source>
        <translation>自動登錄</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>登錄</translation>
    </message>
    <message>
        <source>Reset password</source>
        <translation>重置密碼</translation>
    </message>
    <message>
        <source>Your account is logged in other devices!</source>
        <translation>您的賬號已在其他設備登錄！</translation>
    </message>
    <message>
        <source>I agree to </source>
        <translation>我已閱讀並同意</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>《隱私政策》</translation>
    </message>
    <message>
        <source>and</source>
        <translation>和</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>《服務條款》</translation>
    </message>
    <message>
        <source>Terms </source>
        <translation>《服務條款</translation>
    </message>
    <message>
        <source>of Service</source>
        <translation>》</translation>
    </message>
    <message>
        <source>Please read and agree to the privacy policy and service agreement</source>
        <translation>請閱讀並同意隱私政策和服務協議</translation>
    </message>
</context>
<context>
    <name>CCheckTokenWidget</name>
    <message>
        <source>Input verification code</source>
        <translation>請輸入驗證碼</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>驗證</translation>
    </message>
    <message>
        <source>Return login</source>
        <translation>返回登錄</translation>
    </message>
</context>
<context>
    <name>CLoggingInWidget</name>
    <message>
        <source>Logging in...</source>
        <translation>正在登錄...</translation>
    </message>
    <message>
        <source>Cancel Login</source>
        <translation>取消登錄</translation>
    </message>
</context>
<context>
    <name>CModifyPasswordWidget</name>
    <message>
        <source>Input old password</source>
        <translation>請輸入舊密碼</translation>
    </message>
    <message>
        <source>Input new password</source>
        <translation>請輸入新密碼</translation>
    </message>
    <message>
        <source>Please enter the new password again</source>
        <translation>請再次輸入新密碼</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Return login</source>
        <translation>返回登錄</translation>
    </message>
</context>
<context>
    <name>CResetPwdWidget</name>
    <message>
        <source>Input clientID</source>
        <translation>請輸入客戶號</translation>
    </message>
    <message>
        <source>Input phone number</source>
        <translation>請輸入手機號</translation>
    </message>
    <message>
        <source>Input email</source>
        <translation>請輸入郵箱</translation>
    </message>
    <message>
        <source>Reset password via email</source>
        <translation>通過郵箱重置密碼</translation>
    </message>
    <message>
        <source>Reset password via phone</source>
        <translation>通過手機重置密碼</translation>
    </message>
    <message>
        <source>Reset password</source>
        <translation>重置密碼</translation>
    </message>
    <message>
        <source>Return login</source>
        <translation>返回登錄</translation>
    </message>
</context>
<context>
    <name>BrokerViewA</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>BrokerViewB</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>CBBCDailyQuotView</name>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開盤</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交額</translation>
    </message>
    <message>
        <source>Premium</source>
        <translation>溢價</translation>
    </message>
    <message>
        <source>Strike</source>
        <translation>行使價</translation>
    </message>
    <message>
        <source>BEP</source>
        <translation>打和點</translation>
    </message>
    <message>
        <source>Moneyness</source>
        <translation>價內/價外</translation>
    </message>
    <message>
        <source>Outstanding</source>
        <translation>街貨量</translation>
    </message>
    <message>
        <source>LTD</source>
        <translation>最後交易日</translation>
    </message>
    <message>
        <source>Leverage</source>
        <translation>槓桿比率</translation>
    </message>
    <message>
        <source>Outstanding%</source>
        <translation>街貨比</translation>
    </message>
    <message>
        <source>Exp.date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>Right%</source>
        <translation>換股比率</translation>
    </message>
    <message>
        <source>CallPrice</source>
        <translation>收回價</translation>
    </message>
    <message>
        <source>To CallPrice</source>
        <translation>距收回價</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>每手</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>對沖比率</translation>
    </message>
</context>
<context>
    <name>CDailyTableCellWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>CDailyTableWidget</name>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開盤</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交額</translation>
    </message>
    <message>
        <source>AvgPrice</source>
        <translation>均價</translation>
    </message>
    <message>
        <source>P/B</source>
        <translation>市淨率</translation>
    </message>
    <message>
        <source>Volumn%</source>
        <translation>量比</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>振幅</translation>
    </message>
    <message>
        <source>TOR</source>
        <translation>換手率</translation>
    </message>
    <message>
        <source>Bid/Ask%</source>
        <translation>委比</translation>
    </message>
    <message>
        <source>52wk High</source>
        <translation>52週最高</translation>
    </message>
    <message>
        <source>52wk Low</source>
        <translation>52週最低</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>每手</translation>
    </message>
</context>
<context>
    <name>CFutureDailyTableWidget</name>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開盤</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>OpenInterest</source>
        <translation>未平倉合約</translation>
    </message>
    <message>
        <source>LTD</source>
        <translation>最後交易日</translation>
    </message>
    <message>
        <source>PreSettle</source>
        <translation>昨結</translation>
    </message>
    <message>
        <source>Increase</source>
        <translation>增倉</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>低水</translation>
    </message>
    <message>
        <source>Expiration Date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>ContractSize</source>
        <translation>合約規模</translation>
    </message>
</context>
<context>
    <name>CIndexDailyTableWidget</name>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開盤</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交額</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>振幅</translation>
    </message>
</context>
<context>
    <name>CInlineWarrantDailyQuotView</name>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開盤</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交額</translation>
    </message>
    <message>
        <source>UpperLimit</source>
        <translation>上限價</translation>
    </message>
    <message>
        <source>LowerLimit</source>
        <translation>下限價</translation>
    </message>
    <message>
        <source>Premium</source>
        <translation>溢價</translation>
    </message>
    <message>
        <source>Eff.Gearing</source>
        <translation>實際槓桿</translation>
    </message>
    <message>
        <source>Outstanding</source>
        <translation>街貨量</translation>
    </message>
    <message>
        <source>LTD</source>
        <translation>最後交易日</translation>
    </message>
    <message>
        <source>Gearing</source>
        <translation>槓桿</translation>
    </message>
    <message>
        <source>Outstanding%</source>
        <translation>街貨比</translation>
    </message>
    <message>
        <source>Exp.date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>Right%</source>
        <translation>換股比率</translation>
    </message>
    <message>
        <source>Delta</source>
        <translation>對沖值</translation>
    </message>
    <message>
        <source>IV</source>
        <translation>引伸波幅</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>每手</translation>
    </message>
</context>
<context>
    <name>CTickerDataModel</name>
    <message>
        <source>%1 trades in this line: they came faster than the terminal could show them one by one</source>
        <translation>此行含 %1 筆成交：成交來得比終端逐筆顯示得快</translation>
    </message>
</context>
<context>
    <name>CTickerWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Ticker</source>
        <translation>成交明細</translation>
    </message>
    <message>
        <source>History Ticker</source>
        <translation>歷史成交</translation>
    </message>
</context>
<context>
    <name>CWarrantDailyQuotView</name>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開盤</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交額</translation>
    </message>
    <message>
        <source>Premium</source>
        <translation>溢價</translation>
    </message>
    <message>
        <source>Strike</source>
        <translation>行使價</translation>
    </message>
    <message>
        <source>BEP</source>
        <translation>打和點</translation>
    </message>
    <message>
        <source>Eff.Gearing</source>
        <translation>實際槓桿</translation>
    </message>
    <message>
        <source>Outstanding</source>
        <translation>街貨量</translation>
    </message>
    <message>
        <source>LTD</source>
        <translation>最後交易日</translation>
    </message>
    <message>
        <source>Gearing</source>
        <translation>槓桿</translation>
    </message>
    <message>
        <source>Outstanding%</source>
        <translation>街貨比</translation>
    </message>
    <message>
        <source>Exp.date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>Right%</source>
        <translation>換股比率</translation>
    </message>
    <message>
        <source>Delta</source>
        <translation>對沖值</translation>
    </message>
    <message>
        <source>IV</source>
        <translation>引伸波幅</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>每手</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>對沖比率</translation>
    </message>
</context>
<context>
    <name>LevelQuoteViewC</name>
    <message>
        <source>buy(0)</source>
        <translation>買(0)</translation>
    </message>
    <message>
        <source>XB</source>
        <translation>買量</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>價格</translation>
    </message>
    <message>
        <source>XS</source>
        <translation>賣量</translation>
    </message>
    <message>
        <source>sell(0)</source>
        <translation>賣(0)</translation>
    </message>
    <message>
        <source>buy(%1)</source>
        <translation>買(%1)</translation>
    </message>
    <message>
        <source>sell(%1)</source>
        <translation>賣(%1)</translation>
    </message>
    <message>
        <source>Price
%1</source>
        <translation>價格
%1</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>The price moved,
nothing was sent</source>
        <translation>價格已變動，
未下單</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Drive</source>
        <extracomment>Qt's own file dialog: the kind column, which Qt's catalogue leaves in English</extracomment>
        <translation>磁碟機</translation>
    </message>
    <message>
        <source>File</source>
        <extracomment>Qt's own file dialog: the kind column, which Qt's catalogue leaves in English</extracomment>
        <translation>檔案</translation>
    </message>
    <message>
        <source>Folder</source>
        <extracomment>Qt's own file dialog: the kind column, which Qt's catalogue leaves in English</extracomment>
        <translation>資料夾</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source> shares</source>
        <translation>股</translation>
    </message>
    <message>
        <source>Premium</source>
        <translation>高水</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>低水</translation>
    </message>
    <message>
        <source>ALL</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>買入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>賣出</translation>
    </message>
</context>
<context>
    <name>CApplicationUpgrade</name>
    <message>
        <source>Failed to update data</source>
        <translation>更新數據失敗</translation>
    </message>
    <message>
        <source>Failed to update data, errcode:%1</source>
        <translation>更新數據失敗，錯誤碼：%1</translation>
    </message>
    <message>
        <source>Failed to obtain the current version</source>
        <translation>獲取當前版本失敗</translation>
    </message>
    <message>
        <source>No update guide</source>
        <translation>沒有可用的更新</translation>
    </message>
    <message>
        <source>Failed to save update file</source>
        <translation>保存更新文件失敗</translation>
    </message>
    <message>
        <source>Failed to verify update file</source>
        <translation>更新文件校驗失敗</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdateViewBase</name>
    <message>
        <source>Version: </source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>.Mandatory upgrade package</source>
        <translation>，強制升級包</translation>
    </message>
    <message>
        <source>Updating</source>
        <translation>正在更新</translation>
    </message>
    <message>
        <source>Update files downloading, please wait a moment...</source>
        <translation>更新文件下載中，請稍候...</translation>
    </message>
    <message>
        <source>Update files downloading, please wait a moment ...</source>
        <translation>更新文件下載中，請稍候 ...</translation>
    </message>
    <message>
        <source>The upgrade package is abnormal</source>
        <translation>升級包異常</translation>
    </message>
    <message>
        <source>Update is not finished, exit?</source>
        <translation>更新尚未完成，確定退出？</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>安裝</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Download completed, please reinstall.</source>
        <translation>下載完成，請重新安裝。</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
</context>
<context>
    <name>CLoginSoftwareUpdateView</name>
    <message>
        <source>Continue</source>
        <translation>繼續</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>軟件更新</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Don&apos;t upgrade this version</source>
        <translation>不再提示此版本</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>有可用更新</translation>
    </message>
</context>
<context>
    <name>CSoftwareUpdateView</name>
    <message>
        <source>Online Update</source>
        <translation>在線更新</translation>
    </message>
    <message>
        <source>Checking for updates, please wait a moment...</source>
        <translation>正在檢查更新，請稍候...</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>繼續</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>軟件更新</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>有可用更新</translation>
    </message>
    <message>
        <source>Lastest Version</source>
        <translation>已是最新版本</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>版本：</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>System Settings</source>
        <translation>系統設置</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>軟件更新</translation>
    </message>
    <message>
        <source>Log Upload</source>
        <translation>日誌上傳</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>私隱政策</translation>
    </message>
    <message>
        <source>Server Agreement</source>
        <translation>服務協議</translation>
    </message>
    <message>
        <source>ClientID Switch</source>
        <translation>切換客戶號</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>退出登錄</translation>
    </message>
    <message>
        <source>Please select date!</source>
        <translation>請選擇日期！</translation>
    </message>
    <message>
        <source>Failed to compress logs! Logs date:%1</source>
        <translation>日誌壓縮失敗！日誌日期：%1</translation>
    </message>
    <message>
        <source>Upload logs Finished! Logs date:%1</source>
        <translation>日誌上傳完成！日誌日期：%1</translation>
    </message>
    <message>
        <source>Failed to Upload logs! Logs date:%1</source>
        <translation>日誌上傳失敗！日誌日期：%1</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Do you want to switch clientID?</source>
        <translation>確定要切換客戶號嗎？</translation>
    </message>
</context>
<context>
    <name>ThemesMenu</name>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
</context>
<context>
    <name>CFuturQuote</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>HKFE</source>
        <translation>港期所</translation>
    </message>
    <message>
        <source>CME</source>
        <translation>芝商所</translation>
    </message>
    <message>
        <source>SGX</source>
        <translation>新交所</translation>
    </message>
    <message>
        <source>EUR</source>
        <translation>歐洲</translation>
    </message>
    <message>
        <source>CN</source>
        <translation>中國</translation>
    </message>
    <message>
        <source>Main Contracts</source>
        <translation>主力合約</translation>
    </message>
    <message>
        <source>Related</source>
        <translation>相關</translation>
    </message>
    <message>
        <source>Contracts</source>
        <translation>合約</translation>
    </message>
    <message>
        <source>Collapse Filter</source>
        <translation>收起篩選</translation>
    </message>
    <message>
        <source>Expand filter</source>
        <translation>展開篩選</translation>
    </message>
</context>
<context>
    <name>CQuoteDisplayView</name>
    <message>
        <source>Seq</source>
        <translation>序號</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>最新價</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>漲跌</translation>
    </message>
    <message>
        <source>Change%</source>
        <translation>漲跌幅</translation>
    </message>
    <message>
        <source>Bid Vol</source>
        <translation>買量</translation>
    </message>
    <message>
        <source>Bid Price</source>
        <translation>買價</translation>
    </message>
    <message>
        <source>Ask Vol</source>
        <translation>賣量</translation>
    </message>
    <message>
        <source>Ask Price</source>
        <translation>賣價</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開盤</translation>
    </message>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>OpenInterest</source>
        <translation>持倉量</translation>
    </message>
    <message>
        <source>Increase</source>
        <translation>增倉</translation>
    </message>
    <message>
        <source>Prev Settle</source>
        <translation>昨結算</translation>
    </message>
    <message>
        <source>Expiration Date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>FND</source>
        <translation>首次通知日</translation>
    </message>
    <message>
        <source>Liquid Date</source>
        <translation>最後交易日</translation>
    </message>
    <message>
        <source>The current group is the default group. Deleting the selected content in this group will synchronize to other groups. Do you want to delete the selected content?</source>
        <translation>當前分組為默認分組，刪除該分組中的所選內容將同步到其他分組，是否刪除所選內容？</translation>
    </message>
    <message>
        <source>The selected content will be deleted from this group. Do you want to delete the selected?</source>
        <translation>所選內容將從該分組中刪除，是否刪除所選內容？</translation>
    </message>
</context>
<context>
    <name>CQuoteCondit</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>CUSQuoteCondit</name>
    <message>
        <source>Select All</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>Cancel All</source>
        <translation>取消全選</translation>
    </message>
    <message>
        <source>   Type:</source>
        <translation>   類型:</translation>
    </message>
    <message>
        <source>Equity index</source>
        <translation>股指</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Exchange:</source>
        <translation>交易所:</translation>
    </message>
    <message>
        <source>Currency:</source>
        <translation>幣種:</translation>
    </message>
    <message>
        <source>Energy</source>
        <translation>能源</translation>
    </message>
    <message>
        <source>Agricultural</source>
        <translation>農產品</translation>
    </message>
    <message>
        <source>Metals</source>
        <translation>金屬</translation>
    </message>
    <message>
        <source>Intrest Rate</source>
        <translation>利率</translation>
    </message>
    <message>
        <source>DigitalCurrency</source>
        <translation>數字貨幣</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>外匯</translation>
    </message>
</context>
<context>
    <name>CHKQuoteCondit</name>
    <message>
        <source>Select All</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>Cancel All</source>
        <translation>取消全選</translation>
    </message>
    <message>
        <source>   Type:</source>
        <translation>   類型:</translation>
    </message>
    <message>
        <source>Equity index</source>
        <translation>股指</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Currency:</source>
        <translation>幣種:</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>外匯</translation>
    </message>
</context>
<context>
    <name>CSGXQuoteCondit</name>
    <message>
        <source>Select All</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>Cancel All</source>
        <translation>取消全選</translation>
    </message>
    <message>
        <source>   Type:</source>
        <translation>   類型:</translation>
    </message>
    <message>
        <source>Equity index</source>
        <translation>股指</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Currency:</source>
        <translation>幣種:</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>外匯</translation>
    </message>
</context>
<context>
    <name>CCNQuoteCondit</name>
    <message>
        <source>Select All</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>Cancel All</source>
        <translation>取消全選</translation>
    </message>
    <message>
        <source>   Type:</source>
        <translation>   類型:</translation>
    </message>
    <message>
        <source>Equity index</source>
        <translation>股指</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Exchange:</source>
        <translation>交易所:</translation>
    </message>
    <message>
        <source>Energy</source>
        <translation>能源</translation>
    </message>
    <message>
        <source>Agricultural</source>
        <translation>農產品</translation>
    </message>
    <message>
        <source>Metals</source>
        <translation>金屬</translation>
    </message>
</context>
<context>
    <name>CSockQuote</name>
    <message>
        <source>HK Stocks</source>
        <translation>港股</translation>
    </message>
    <message>
        <source>US Stocks</source>
        <translation>美股</translation>
    </message>
</context>
<context>
    <name>CSecuritiesQuoteView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The current group is the default group. Deleting the selected content in this group will synchronize to other groups. Do you want to delete the selected content?</source>
        <translation>當前分組為默認分組，刪除該分組中的所選內容將同步到其他分組，是否刪除所選內容？</translation>
    </message>
    <message>
        <source>The selected content will be deleted from this group. Do you want to delete the selected?</source>
        <translation>所選內容將從該分組中刪除，是否刪除所選內容？</translation>
    </message>
</context>
<context>
    <name>CHKSockModle</name>
    <message>
        <source>Seq</source>
        <translation>序號</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>最新價</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>漲跌</translation>
    </message>
    <message>
        <source>Change%</source>
        <translation>漲跌幅</translation>
    </message>
    <message>
        <source>Bid Vol</source>
        <translation>買量</translation>
    </message>
    <message>
        <source>Bid Price</source>
        <translation>買價</translation>
    </message>
    <message>
        <source>Ask Vol</source>
        <translation>賣量</translation>
    </message>
    <message>
        <source>Ask Price</source>
        <translation>賣價</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開盤</translation>
    </message>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交額</translation>
    </message>
    <message>
        <source>Amplitude %</source>
        <translation>振幅</translation>
    </message>
    <message>
        <source>TOR %</source>
        <translation>換手率</translation>
    </message>
    <message>
        <source>Volumn %</source>
        <translation>量比</translation>
    </message>
    <message>
        <source>Bid/Ask %</source>
        <translation>委比</translation>
    </message>
    <message>
        <source>52wk High</source>
        <translation>52周最高</translation>
    </message>
    <message>
        <source>52wk Low</source>
        <translation>52周最低</translation>
    </message>
    <message>
        <source>P/B</source>
        <translation>市淨率</translation>
    </message>
</context>
<context>
    <name>AccountTittleView</name>
    <message>
        <source>Group settings</source>
        <translation>分組設置</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>CHistoryQueryCondit</name>
    <message>
        <source>Begin Date</source>
        <translation>開始日期</translation>
    </message>
    <message>
        <source>End Date</source>
        <translation>結束日期</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>買入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>賣出</translation>
    </message>
    <message>
        <source>OrderNo</source>
        <translation>訂單號</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>查詢</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>導出</translation>
    </message>
    <message>
        <source>You can only query data for %1 days at most</source>
        <translation>最多只能查詢%1天的數據</translation>
    </message>
    <message>
        <source>Begin date cannot be later than end date</source>
        <translation>開始日期不能晚於結束日期</translation>
    </message>
    <message>
        <source>%1-HistoryOrderInfo</source>
        <translation>%1-歷史訂單</translation>
    </message>
    <message>
        <source>Save Historyorder</source>
        <translation>保存歷史訂單</translation>
    </message>
</context>
<context>
    <name>GroupSetView</name>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>/</source>
        <translation>/</translation>
    </message>
</context>
<context>
    <name>OpenClosePositionBox</name>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Open position</source>
        <translation>開倉</translation>
    </message>
    <message>
        <source>Close position</source>
        <translation>平倉</translation>
    </message>
    <message>
        <source>Close today position</source>
        <translation>平今</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>OpenClose</source>
        <translation>開平</translation>
    </message>
</context>
<context>
    <name>OrderDuraComboBox</name>
    <message>
        <source>Day</source>
        <translation>當日</translation>
    </message>
    <message>
        <source>GTC</source>
        <translation>撤單前有效</translation>
    </message>
    <message>
        <source>GTD</source>
        <translation>指定日期前有效</translation>
    </message>
    <message>
        <source>FAK</source>
        <translation>FAK</translation>
    </message>
    <message>
        <source>FOK</source>
        <translation>FOK</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>有效期</translation>
    </message>
</context>
<context>
    <name>SymbolLineView</name>
    <message>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
</context>
<context>
    <name>SymbolPriceLineView</name>
    <message>
        <source>Price</source>
        <translation>價格</translation>
    </message>
</context>
<context>
    <name>SymbolQuantityLineView</name>
    <message>
        <source>Qty</source>
        <translation>數量</translation>
    </message>
</context>
<context>
    <name>SymbolSearchView</name>
    <message>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
</context>
<context>
    <name>SymbolTitleBarBase</name>
    <message>
        <source>Delayed at least 15 minutes</source>
        <translation>延時至少15分鐘</translation>
    </message>
    <message>
        <source>Group settings</source>
        <translation>分組設置</translation>
    </message>
    <message>
        <source>Contract Info</source>
        <translation>合約信息</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Symbol is empty cannot be add Customize Symbol!</source>
        <translation>代碼為空，無法加入自選！</translation>
    </message>
    <message>
        <source>The selected group contains the default group. After deleting the selected content from the default group, it will be synchronized to other groups. Do you want to delete the selected ?</source>
        <translation>所選分組包含默認分組，從默認分組刪除所選內容後將同步到其他分組。確定刪除所選內容嗎？</translation>
    </message>
    <message>
        <source>The selected content will be deleted from this group. Do you want to delete the selected?</source>
        <translation>所選內容將從該分組中刪除。確定刪除所選內容嗎？</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>SymbolTypePriceLineView</name>
    <message>
        <source>Price</source>
        <translation>價格</translation>
    </message>
</context>
<context>
    <name>ToolTittleView</name>
    <message>
        <source>Group settings</source>
        <translation>分組設置</translation>
    </message>
</context>
<context>
    <name>CCYAccountInfoWidget</name>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="146"/>
        <source>Currency</source>
        <translation>幣種</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="147"/>
        <source>BOD Trade Limit</source>
        <translation>日初交易限額</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="148"/>
        <source>Net Asset</source>
        <translation>淨資產</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="148"/>
        <source>Net Asset Value</source>
        <translation>資產淨值</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="149"/>
        <source>Trade Limit</source>
        <translation>交易限額</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="150"/>
        <source>P/L</source>
        <translation>盈虧</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="151"/>
        <source>Cash Balance</source>
        <translation>現金結餘</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="152"/>
        <source>BOD Cash Balance</source>
        <translation>日初現金結餘</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="153"/>
        <source>Required Margin</source>
        <translation>所需保證金</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="154"/>
        <source>M.Margin</source>
        <translation>維持保證金</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="155"/>
        <source>Exchange rate(/HKD)</source>
        <translation>匯率(/HKD)</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="156"/>
        <source>Deposit Amt</source>
        <translation>存入金額</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="157"/>
        <source>Withdraw Amt</source>
        <translation>取出金額</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="158"/>
        <source>Hold Amt</source>
        <translation>凍結金額</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="159"/>
        <source>Withdrawable Balance</source>
        <translation>可取餘額</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="160"/>
        <source>Credit Limit</source>
        <translation>信用額度</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="161"/>
        <source>Update Timer</source>
        <translation>更新時間</translation>
    </message>
</context>
<context>
    <name>CCommonTableView</name>
    <message>
        <location filename="../work/main/src/widgets/CommonTableView.cpp" line="773"/>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
</context>
<context>
    <name>COptionalOperMenu</name>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="212"/>
        <source>Add to WatchLists</source>
        <translation>添加到自選</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="218"/>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="239"/>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="252"/>
        <source>Remove from WatchLists</source>
        <translation>從自選中刪除</translation>
    </message>
</context>
<context>
    <name>COrderPositionOperWidget</name>
    <message>
        <location filename="../work/main/src/widgets/OrderPositionOperWidget.cpp" line="64"/>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderPositionOperWidget.cpp" line="65"/>
        <source>Close</source>
        <translation>平倉</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderPositionOperWidget.cpp" line="66"/>
        <source>Reverse</source>
        <translation>反手</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderPositionOperWidget.cpp" line="67"/>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderPositionOperWidget.cpp" line="111"/>
        <source>Trade server is not  connected</source>
        <translation>交易服務器未連接</translation>
    </message>
</context>
<context>
    <name>CTableClumnSelect</name>
    <message>
        <location filename="../work/main/src/widgets/TableClumnSelect.cpp" line="99"/>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/TableClumnSelect.cpp" line="100"/>
        <source>Select Column</source>
        <translation>選擇列</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/TableClumnSelect.cpp" line="101"/>
        <source>Select All</source>
        <translation>全選</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/TableClumnSelect.cpp" line="102"/>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/TableClumnSelect.cpp" line="103"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/TableClumnSelect.cpp" line="177"/>
        <source>Select one column at least!</source>
        <translation>請至少選擇一列！</translation>
    </message>
</context>
<context>
    <name>CTableViewHeaderMenu</name>
    <message>
        <location filename="../work/main/src/widgets/CommonTableView.cpp" line="280"/>
        <source>List setting</source>
        <translation>列設置</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CommonTableView.cpp" line="281"/>
        <source>Restore default setting</source>
        <translation>恢復默認設置</translation>
    </message>
</context>
<context>
    <name>GroupsListDeleteMenu</name>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="173"/>
        <source>default groups</source>
        <translation>默認分組</translation>
    </message>
</context>
<context>
    <name>GroupsListMenu</name>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="122"/>
        <source>default groups</source>
        <translation>默認分組</translation>
    </message>
</context>
<context>
    <name>GroupsListMenuWidget</name>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="338"/>
        <source>Self selection has been added</source>
        <translation>已添加自選</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="339"/>
        <source>Remove the selection from the following group</source>
        <translation>從以下分組中刪除該自選</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="356"/>
        <source>Default groups</source>
        <translation>默認分組</translation>
    </message>
</context>
<context>
    <name>KYKeyboadWizard</name>
    <message>
        <location filename="../work/main/src/widgets/KYKeyboadWizard.cpp" line="98"/>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/KYKeyboadWizard.cpp" line="99"/>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/KYKeyboadWizard.cpp" line="100"/>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/KYKeyboadWizard.cpp" line="116"/>
        <location filename="../work/main/src/widgets/KYKeyboadWizard.cpp" line="189"/>
        <source>Keyboard wizard</source>
        <translation>鍵盤精靈</translation>
    </message>
</context>
<context>
    <name>MoreGroupWidget</name>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="520"/>
        <source>Question</source>
        <translation>詢問</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="521"/>
        <source>Do you want to delete Groups?After the group is deleted, the self selection in the group will only exist in the default group</source>
        <translation>確定刪除分組吗？刪除後，該分組內的自選只保留在默認分組中</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="566"/>
        <source>Group name is empty !</source>
        <translation>分組名稱為空！</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="570"/>
        <source>Duplicate group name !</source>
        <translation>分組名稱重復！</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="577"/>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>OptionalGroupMenu</name>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="407"/>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="414"/>
        <source>Add to Groups</source>
        <translation>添加分組</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="409"/>
        <source>Delete from Groups</source>
        <translation>刪除分組</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="411"/>
        <source>Rename Groups</source>
        <translation>重命名分組</translation>
    </message>
</context>
<context>
    <name>OrderOperMenu</name>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="53"/>
        <source>Cancel selections</source>
        <translation>撤銷所選</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="55"/>
        <source>Inactive selections</source>
        <translation>失效所選</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="58"/>
        <source>Active selections</source>
        <translation>生效所選</translation>
    </message>
</context>
<context>
    <name>PositionViewA</name>
    <message>
        <source>No position in %1 is held now.</source>
        <translation>當前已無 %1 的持倉。</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="244"/>
        <source>Account</source>
        <translation>賬戶</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="244"/>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="244"/>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="245"/>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="245"/>
        <source>BOD Position</source>
        <translation>日初持倉</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="245"/>
        <source>Day Long</source>
        <translation>今日買入</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="246"/>
        <source>Day Short</source>
        <translation>今日賣出</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="246"/>
        <source>Day Net</source>
        <translation>今日淨額</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="246"/>
        <source>Net Pos</source>
        <translation>淨持倉</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="247"/>
        <source>Last Price</source>
        <translation>最新價</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="247"/>
        <source>Avg Price</source>
        <translation>均價</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="247"/>
        <source>P/L</source>
        <translation>盈虧</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="248"/>
        <source>Unrealized P/L</source>
        <translation>未實現盈虧</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="248"/>
        <source>Realized P/L</source>
        <translation>已實現盈虧</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="248"/>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="249"/>
        <source>Contract Size</source>
        <translation>合約乘數</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="249"/>
        <source>Currency</source>
        <translation>幣種</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="249"/>
        <source>Exchange Rate(/HKD)</source>
        <translation>匯率(/HKD)</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="250"/>
        <source>ExpiryDate</source>
        <translation>到期日</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="250"/>
        <source>Stop Profit</source>
        <translation>止盈</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="250"/>
        <source>Stop Loss</source>
        <translation>止損</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="251"/>
        <source>OrderNo</source>
        <translation>訂單號</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="260"/>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="448"/>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="273"/>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="449"/>
        <source>Export</source>
        <translation>導出</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="534"/>
        <source>Failed to get this security&apos;s trade data.</source>
        <translation>獲取該證券的交易數據失敗。</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="544"/>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="572"/>
        <source>OCO</source>
        <translation>OCO</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="591"/>
        <source>The order cannot be modified!</source>
        <translation>該訂單不能修改！</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="637"/>
        <source>Cancel selected orders?</source>
        <translation>撤銷所選訂單？</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="661"/>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="662"/>
        <source>Save position</source>
        <translation>保存持倉</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="667"/>
        <source>Export position info</source>
        <translation>導出持倉信息</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="668"/>
        <source>The file is open, please close the file first!</source>
        <translation>文件已打開，請先關閉文件！</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="684"/>
        <source>Export position</source>
        <translation>導出持倉</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="684"/>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="736"/>
        <source>Failed to write the file!</source>
        <translation>檔案寫入失敗！</translation>
    </message>
</context>
<context>
    <name>TradeComfirmSet</name>
    <message>
        <source>Confirmation-order submit</source>
        <translation>下單確認</translation>
    </message>
    <message>
        <source>Confirmation-order cancel</source>
        <translation>撤單確認</translation>
    </message>
    <message>
        <source>Confirmation-order active</source>
        <translation>激活訂單確認</translation>
    </message>
    <message>
        <source>Confirmation-order inactive</source>
        <translation>暫停訂單確認</translation>
    </message>
    <message>
        <source>Confirmation-order cancel all</source>
        <translation>全部撤單確認</translation>
    </message>
    <message>
        <source>Confirmation-order active all</source>
        <translation>全部激活確認</translation>
    </message>
    <message>
        <source>Confirmation-order inactive all</source>
        <translation>全部暫停確認</translation>
    </message>
    <message>
        <source>Confirmation-order ComboTrade</source>
        <translation>組合下單確認</translation>
    </message>
</context>
<context>
    <name>OneClickOrderConfimSet</name>
    <message>
        <source>Confirmation- order submit</source>
        <translation>一鍵下單確認</translation>
    </message>
    <message>
        <source>Confirmation- order cancel</source>
        <translation>一鍵撤單確認</translation>
    </message>
    <message>
        <source>Confirmation- order cancel all</source>
        <translation>一鍵全部撤單確認</translation>
    </message>
</context>
<context>
    <name>ConfirmSetBarView</name>
    <message>
        <source>General orders</source>
        <translation>普通訂單</translation>
    </message>
    <message>
        <source>One click order</source>
        <translation>一鍵下單</translation>
    </message>
</context>
<context>
    <name>TradeInputSet</name>
    <message>
        <source>Order input settings:</source>
        <translation>下單輸入設置：</translation>
    </message>
    <message>
        <source>Auto clear order containt after order placed</source>
        <translation>下單後自動清空下單內容</translation>
    </message>
</context>
<context>
    <name>TradeDefaultFill</name>
    <message>
        <source>Fill order when clicking the data on the Bid&amp;Ask</source>
        <translation>點擊買賣盤數據時填充訂單</translation>
    </message>
    <message>
        <source>Single Click</source>
        <translation>單擊</translation>
    </message>
    <message>
        <source>Double Click</source>
        <translation>雙擊</translation>
    </message>
</context>
<context>
    <name>TradeSetView</name>
    <message>
        <source>Confirmations</source>
        <translation>確認設置</translation>
    </message>
    <message>
        <source>Order Settings</source>
        <translation>下單設置</translation>
    </message>
    <message>
        <source>Transaction Alert</source>
        <translation>交易提醒</translation>
    </message>
    <message>
        <source>Default Fill</source>
        <translation>默認填充</translation>
    </message>
</context>
<context>
    <name>TradeAlertSet</name>
    <message>
        <source>Future Price Alert</source>
        <translation>期貨價格提醒</translation>
    </message>
    <message>
        <source>Order price alert:</source>
        <translation>下單價格提醒：</translation>
    </message>
    <message>
        <source>Option Price Alert</source>
        <translation>期權價格提醒</translation>
    </message>
    <message>
        <source>times</source>
        <translation>倍</translation>
    </message>
    <message>
        <source>Order Quantity Alert</source>
        <translation>下單數量提醒</translation>
    </message>
    <message>
        <source>Order quantity alert:</source>
        <translation>下單數量提醒：</translation>
    </message>
    <message>
        <source>Show alert msg when order price deviates from 
the market price more than the set condition</source>
        <translation>訂單價格偏離市場價格超過設定條件時
顯示提醒信息</translation>
    </message>
    <message>
        <source>Show alert msg when order quantity is more than 
the set condition</source>
        <translation>訂單數量超過設定條件時
顯示提醒信息</translation>
    </message>
    <message>
        <source>Between 2 and 10</source>
        <translation>介於2和10之間</translation>
    </message>
</context>
<context>
    <name>OrderSoundSetView</name>
    <message>
        <source>Order reminders</source>
        <translation>下單提醒</translation>
    </message>
    <message>
        <source>Deal reminders</source>
        <translation>成交提醒</translation>
    </message>
    <message>
        <source>Order error reminders</source>
        <translation>訂單錯誤提醒</translation>
    </message>
</context>
<context>
    <name>SystemSoundSetView</name>
    <message>
        <source>Trade Server connect/disconnect warning</source>
        <translation>交易伺服器連接/斷開提醒</translation>
    </message>
    <message>
        <source>Quot Server connect/disconnect warning</source>
        <translation>行情伺服器連接/斷開提醒</translation>
    </message>
    <message>
        <source>Message Bus connect/disconnect warning</source>
        <translation>消息總線連接/斷開提醒</translation>
    </message>
</context>
<context>
    <name>SoundSetBarView</name>
    <message>
        <source>Order Reminder</source>
        <translation>訂單提醒</translation>
    </message>
    <message>
        <source>System Reminder</source>
        <translation>系統提醒</translation>
    </message>
</context>
<context>
    <name>RemindersSetView</name>
    <message>
        <source>Sound</source>
        <translation>聲音</translation>
    </message>
    <message>
        <source>Margin Level</source>
        <translation>保證金水平</translation>
    </message>
</context>
<context>
    <name>SkinSetView</name>
    <message>
        <source>Skin settings:</source>
        <translation>皮膚設置：</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>Dark Bule</source>
        <translation>深藍</translation>
    </message>
    <message>
        <source>Light Bule</source>
        <translation>淺藍</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
</context>
<context>
    <name>ColcorSetView</name>
    <message>
        <source>Quote Color:</source>
        <translation>行情顏色：</translation>
    </message>
    <message>
        <source>Green Up/Red Down</source>
        <translation>綠漲紅跌</translation>
    </message>
    <message>
        <source>Red Up/Green Down</source>
        <translation>紅漲綠跌</translation>
    </message>
</context>
<context>
    <name>StyleSetView</name>
    <message>
        <source>Skin Settings</source>
        <translation>皮膚設置</translation>
    </message>
    <message>
        <source>Color Display</source>
        <translation>顏色顯示</translation>
    </message>
</context>
<context>
    <name>CNormalOrderWidget</name>
    <message>
        <source>LO</source>
        <translation>限價單</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>高級</translation>
    </message>
    <message>
        <source>Bidding</source>
        <translation>競價</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未生效</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>Trigger.P</source>
        <translation>觸發價</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>數量</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>價格</translation>
    </message>
    <message>
        <source>Profit</source>
        <translation>止盈價</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>止損價</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>有效期</translation>
    </message>
    <message>
        <source>ExpiryDate</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>Buy 1：</source>
        <translation>買一：</translation>
    </message>
    <message>
        <source>Sell 1：</source>
        <translation>賣一：</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>買入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>賣出</translation>
    </message>
    <message>
        <source>Specified</source>
        <translation>指定價</translation>
    </message>
    <message>
        <source>Follow market</source>
        <translation>跟市價</translation>
    </message>
    <message>
        <source>Follow buy 1</source>
        <translation>跟買一</translation>
    </message>
    <message>
        <source>Follow sell 1</source>
        <translation>跟賣一</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步長</translation>
    </message>
    <message>
        <source>Toler</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>市價</translation>
    </message>
    <message>
        <source>Buy 1 </source>
        <translation>買一 </translation>
    </message>
    <message>
        <source>Sell 1 </source>
        <translation>賣一 </translation>
    </message>
    <message>
        <source>Buy 1: </source>
        <translation>買一：</translation>
    </message>
    <message>
        <source>Sell 1: </source>
        <translation>賣一：</translation>
    </message>
    <message>
        <source>MO</source>
        <translation>市價單</translation>
    </message>
    <message>
        <source>Trigger By Raise</source>
        <translation>升觸發</translation>
    </message>
    <message>
        <source>Trigger By Fall</source>
        <translation>跌觸發</translation>
    </message>
    <message>
        <source>SLO</source>
        <translation>止損限價</translation>
    </message>
    <message>
        <source>TSO</source>
        <translation>追蹤止損</translation>
    </message>
    <message>
        <source>SMO</source>
        <translation>止損市價</translation>
    </message>
    <message>
        <source>OCO</source>
        <translation>二擇一</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>當日</translation>
    </message>
    <message>
        <source>GTC</source>
        <translation>撤單前有效</translation>
    </message>
    <message>
        <source>GTD</source>
        <translation>指定日前有效</translation>
    </message>
    <message>
        <source>FAK</source>
        <translation>FAK</translation>
    </message>
    <message>
        <source>FOK</source>
        <translation>FOK</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易服務器未連接</translation>
    </message>
    <message>
        <source>Securities on the ICE market cannot select GTD/GTC!</source>
        <translation>ICE市場的證券不能選擇GTD/GTC！</translation>
    </message>
    <message>
        <source>Vaild date is holiday!</source>
        <translation>有效日期為假期！</translation>
    </message>
    <message>
        <source>Invalid price. Please re-enter</source>
        <translation>價格無效，請重新輸入</translation>
    </message>
    <message>
        <source>The quantity is empty!</source>
        <translation>數量為空！</translation>
    </message>
    <message>
        <source>The Profit price must be higher than zero!</source>
        <translation>止盈價必須大於零！</translation>
    </message>
    <message>
        <source>The Loss price must be higher than zero!</source>
        <translation>止損價必須大於零！</translation>
    </message>
    <message>
        <source>The trigger price must be higher than zero!</source>
        <translation>觸發價必須大於零！</translation>
    </message>
    <message>
        <source>TolerPrice must be greater than 0!</source>
        <translation>容差必須大於0！</translation>
    </message>
    <message>
        <source>Invalid price chase!</source>
        <translation>追價無效！</translation>
    </message>
    <message>
        <source>The trigger price must be higher than the current price!</source>
        <translation>觸發價必須高於現價！</translation>
    </message>
    <message>
        <source>The trigger price must be lower than the current price!</source>
        <translation>觸發價必須低於現價！</translation>
    </message>
    <message>
        <source>The current position is long and cannot be bought!</source>
        <translation>當前為多頭持倉，不能買入！</translation>
    </message>
    <message>
        <source>The current position is short and cannot be sold!</source>
        <translation>當前為空頭持倉，不能賣出！</translation>
    </message>
    <message>
        <source>The position is currently closed and cannot be traded!</source>
        <translation>當前沒有持倉，不能交易！</translation>
    </message>
    <message>
        <source>No position, no trading!</source>
        <translation>沒有持倉，不能交易！</translation>
    </message>
    <message>
        <source>The Profit price must be higher than the current price!</source>
        <translation>止盈價必須高於現價！</translation>
    </message>
    <message>
        <source>The Profit price must be lower than the current price!</source>
        <translation>止盈價必須低於現價！</translation>
    </message>
    <message>
        <source>The Loss price must be higher than the current price!</source>
        <translation>止損價必須高於現價！</translation>
    </message>
    <message>
        <source>The Loss price must be lower than the current price!</source>
        <translation>止損價必須低於現價！</translation>
    </message>
    <message>
        <source>Failed to obtain %1's security info</source>
        <translation>獲取%1的證券信息失敗</translation>
    </message>
    <message>
        <source>Failed to obtain %1's spread table</source>
        <translation>獲取%1的價位表失敗</translation>
    </message>
    <message>
        <source>Failed to obtain user login info. Please check it.</source>
        <translation>獲取用戶登錄信息失敗，請檢查。</translation>
    </message>
</context>
<context>
    <name>CContractInfo</name>
    <message>
        <source>ContractName</source>
        <translation>合約名稱</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <source>Underlying</source>
        <translation>標的</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <source>First Trading Day</source>
        <translation>首個交易日</translation>
    </message>
    <message>
        <source>LTD</source>
        <translation>最後交易日</translation>
    </message>
    <message>
        <source>First Delivery Day</source>
        <translation>首個交割日</translation>
    </message>
    <message>
        <source>Last Delivery Day</source>
        <translation>最後交割日</translation>
    </message>
    <message>
        <source>FND </source>
        <translation>首次通知日</translation>
    </message>
    <message>
        <source>Last Notice Day</source>
        <translation>最後通知日</translation>
    </message>
    <message>
        <source>ContractSize</source>
        <translation>合約規模</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>貨幣</translation>
    </message>
    <message>
        <source>I.Margin</source>
        <translation>初始保證金</translation>
    </message>
    <message>
        <source>M.Margin</source>
        <translation>維持保證金</translation>
    </message>
    <message>
        <source>Minmum Fluctuation</source>
        <translation>最小變動價位</translation>
    </message>
    <message>
        <source>To Expiry Date</source>
        <translation>距到期日</translation>
    </message>
    <message>
        <source>Trade Period</source>
        <translation>交易時段</translation>
    </message>
    <message>
        <source>Contract Info</source>
        <translation>合約信息</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>已到期</translation>
    </message>
</context>
<context>
    <name>CSubTradeWidget</name>
    <message>
        <source>Buy</source>
        <translation>買入</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>賣出</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>反手</translation>
    </message>
    <message>
        <source>Close All</source>
        <translation>全部平倉</translation>
    </message>
    <message>
        <source>Trade</source>
        <translation>交易</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>持倉:</translation>
    </message>
    <message>
        <source>PL:</source>
        <translation>盈虧:</translation>
    </message>
    <message>
        <source>Flash Order</source>
        <translation>閃電下單</translation>
    </message>
    <message>
        <source>Normal Order</source>
        <translation>普通下單</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易伺服器未連接</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>The securities code is empty!</source>
        <translation>證券代碼為空!</translation>
    </message>
    <message>
        <source>Failed to obtain market information, unable to trade!</source>
        <translation>獲取行情資訊失敗，無法交易!</translation>
    </message>
</context>
<context>
    <name>CLightOrderWidget</name>
    <message>
        <source>Qty</source>
        <translation>數量</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>Hit(Ticks)</source>
        <translation>對價(跳)</translation>
    </message>
    <message>
        <source>Join(Ticks)</source>
        <translation>排隊(跳)</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>賣</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>買</translation>
    </message>
    <message>
        <source>Buy </source>
        <translation>買</translation>
    </message>
    <message>
        <source>Sell </source>
        <translation>賣</translation>
    </message>
    <message>
        <source>Hit Buy</source>
        <translation>對價買入</translation>
    </message>
    <message>
        <source>Hit Sell</source>
        <translation>對價賣出</translation>
    </message>
    <message>
        <source>Join Buy</source>
        <translation>排隊買入</translation>
    </message>
    <message>
        <source>Join Sell</source>
        <translation>排隊賣出</translation>
    </message>
    <message>
        <source>Sell 1</source>
        <translation>賣一</translation>
    </message>
    <message>
        <source>Buy 1</source>
        <translation>買一</translation>
    </message>
    <message>
        <source>Hit Buy %1</source>
        <translation>對價買入 %1</translation>
    </message>
    <message>
        <source>Hit Sell %1</source>
        <translation>對價賣出 %1</translation>
    </message>
    <message>
        <source>Join Buy %1</source>
        <translation>排隊買入 %1</translation>
    </message>
    <message>
        <source>Join Sell %1</source>
        <translation>排隊賣出 %1</translation>
    </message>
    <message>
        <source>Buy 1 %1</source>
        <translation>買一 %1</translation>
    </message>
    <message>
        <source>Sell 1 %1</source>
        <translation>賣一 %1</translation>
    </message>
    <message>
        <source>Hit Buy --</source>
        <translation>對價買入 --</translation>
    </message>
    <message>
        <source>Hit Sell --</source>
        <translation>對價賣出 --</translation>
    </message>
    <message>
        <source>Join Buy --</source>
        <translation>排隊買入 --</translation>
    </message>
    <message>
        <source>Join Sell --</source>
        <translation>排隊賣出 --</translation>
    </message>
    <message>
        <source>Buy 1 --</source>
        <translation>買一 --</translation>
    </message>
    <message>
        <source>Sell 1 --</source>
        <translation>賣一 --</translation>
    </message>
    <message>
        <source>Market Sell 1 No pending orders</source>
        <translation>市場賣一無掛單</translation>
    </message>
    <message>
        <source>Market Buy 1 No pending orders</source>
        <translation>市場買一無掛單</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The  price must be greater than 0. Please re-enter</source>
        <translation>價格必須大於0，請重新輸入</translation>
    </message>
    <message>
        <source>The quantity is empty!</source>
        <translation>數量為空!</translation>
    </message>
</context>
<context>
    <name>CFollowPricePopWnd</name>
    <message>
        <source>Specified</source>
        <translation>指定價</translation>
    </message>
    <message>
        <source>Follow market</source>
        <translation>跟隨市價</translation>
    </message>
    <message>
        <source>Follow buy 1</source>
        <translation>跟隨買一</translation>
    </message>
    <message>
        <source>Follow sell 1</source>
        <translation>跟隨賣一</translation>
    </message>
</context>
<context>
    <name>Ccustomtradelist</name>
    <message>
        <source>History Ticker</source>
        <translation>歷史成交</translation>
    </message>
    <message>
        <source>Widget</source>
        <translation>Widget</translation>
    </message>
    <message>
        <source>Ticker</source>
        <translation>成交明細</translation>
    </message>
    <message>
        <source>Bid</source>
        <translation>買盤</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>賣盤</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>Bid Brokers</source>
        <translation>買盤經紀</translation>
    </message>
    <message>
        <source>Ask Brokers</source>
        <translation>賣盤經紀</translation>
    </message>
</context>
<context>
    <name>ConfirmView</name>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>應用</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
</context>
<context>
    <name>SetMenuBar</name>
    <message>
        <source>Basic</source>
        <translation>基本</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>外觀</translation>
    </message>
    <message>
        <source>Trade</source>
        <translation>交易</translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation>提醒</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>安全</translation>
    </message>
</context>
<context>
    <name>SettingWidget</name>
    <message>
        <source>System Settings</source>
        <translation>系統設置</translation>
    </message>
    <message>
        <source>Tips:Font settings need to log out and log in to take effect.</source>
        <translation>提示：字體設置需要登出並重新登入後生效。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Please enter the old password!</source>
        <translation>請輸入舊密碼！</translation>
    </message>
    <message>
        <source>Please enter the new password!</source>
        <translation>請輸入新密碼！</translation>
    </message>
    <message>
        <source>Please enter the confirmation password!</source>
        <translation>請輸入確認密碼！</translation>
    </message>
    <message>
        <source>The two inputed passwords are inconsistent!</source>
        <translation>兩次輸入的密碼不一致！</translation>
    </message>
    <message>
        <source>The new password cannot match the old password.</source>
        <translation>新密碼不能與舊密碼相同。</translation>
    </message>
    <message>
        <source>Password should be 8-16 digits!</source>
        <translation>密碼長度應為8-16位！</translation>
    </message>
    <message>
        <source>Spaces not allowed in Password!</source>
        <translation>密碼中不允許有空格！</translation>
    </message>
    <message>
        <source>The password must contains both numbers and uppercase and lowercase letters, and special characters are optional!</source>
        <translation>密碼必須同時包含數字和大小寫字母，特殊字符可選！</translation>
    </message>
    <message>
        <source>Password modified successfully.</source>
        <translation>密碼修改成功。</translation>
    </message>
    <message>
        <source>Old password input error, modification failed.</source>
        <translation>舊密碼輸入錯誤，修改失敗。</translation>
    </message>
</context>
<context>
    <name>BasicSetView</name>
    <message>
        <source>General Settings</source>
        <translation>常規設置</translation>
    </message>
    <message>
        <source>Language Settings</source>
        <translation>語言設置</translation>
    </message>
    <message>
        <source>Font settings</source>
        <translation>字體設置</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>快捷鍵</translation>
    </message>
</context>
<context>
    <name>GeneralSetView</name>
    <message>
        <source>Login Settings:</source>
        <translation>登入設置：</translation>
    </message>
    <message>
        <source>Auto login</source>
        <translation>自動登入</translation>
    </message>
    <message>
        <source>Window Settings:</source>
        <translation>視窗設置：</translation>
    </message>
    <message>
        <source>Closed positions are not displayed
in the Account Trade Position window</source>
        <translation>賬戶交易持倉視窗中
不顯示已平倉的持倉</translation>
    </message>
    <message>
        <source>Double click Account Trade Position
 view pop up trade view</source>
        <translation>雙擊賬戶交易持倉
彈出交易視窗</translation>
    </message>
    <message>
        <source>Subscription settings:</source>
        <translation>訂閱設置：</translation>
    </message>
    <message>
        <source>Auto Screem Lock:</source>
        <translation>自動鎖屏：</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>分鐘</translation>
    </message>
    <message>
        <source>Please enter an integer between 1 and 30.</source>
        <translation>請輸入1到30之間的整數。</translation>
    </message>
    <message>
        <source>If the mouse or keyboard remains inactive for a set period of time, the software will automatically lock, requiring the password to be entered again to unlock it.</source>
        <translation>滑鼠或鍵盤在設定時間內無操作時，軟件將自動鎖屏，需再次輸入密碼解鎖。</translation>
    </message>
    <message>
        <source>Quote authority</source>
        <translation>行情權限</translation>
    </message>
    <message>
        <source> Turn on / off subscription</source>
        <translation> 開通/關閉訂閱</translation>
    </message>
    <message>
        <source>buy service</source>
        <translation>購買服務</translation>
    </message>
</context>
<context>
    <name>LanguageSet</name>
    <message>
        <source>Language Settings：</source>
        <translation>語言設置：</translation>
    </message>
</context>
<context>
    <name>fontsettingwidget</name>
    <message>
        <source>Font Size：</source>
        <translation>字體大小：</translation>
    </message>
    <message>
        <source>10 pix (small)</source>
        <translation>10像素（小）</translation>
    </message>
    <message>
        <source>12 pix (medium)  recommend</source>
        <translation>12像素（中）推薦</translation>
    </message>
    <message>
        <source>14 pix (large)</source>
        <translation>14像素（大）</translation>
    </message>
    <message>
        <source>16 pix (super large）</source>
        <translation>16像素（超大）</translation>
    </message>
</context>
<context>
    <name>SecuirtySetView</name>
    <message>
        <source>Modify Password</source>
        <translation>修改密碼</translation>
    </message>
    <message>
        <source>The password is blank!</source>
        <translation>密碼為空！</translation>
    </message>
</context>
<context>
    <name>ModifyPassword</name>
    <message>
        <source>     Old Password:</source>
        <translation>     舊密碼：</translation>
    </message>
    <message>
        <source>    New Password:</source>
        <translation>    新密碼：</translation>
    </message>
    <message>
        <source>  Confirm:</source>
        <translation>  確認密碼：</translation>
    </message>
    <message>
        <source> Current login password</source>
        <translation> 當前登錄密碼</translation>
    </message>
    <message>
        <source> 8-16 characters, upper and lower case</source>
        <translation> 8-16位，須含大小寫字母</translation>
    </message>
    <message>
        <source>Please enter a new password with 8-16 digits and a combination of uppercase and lowercase letters</source>
        <translation>請輸入8-16位且包含大小寫字母組合的新密碼</translation>
    </message>
    <message>
        <source> Please enter the new password again</source>
        <translation> 請再次輸入新密碼</translation>
    </message>
</context>
<context>
    <name>HotKeysSetView</name>
    <message>
        <source>Function description</source>
        <translation>功能描述</translation>
    </message>
    <message>
        <source>Key setting</source>
        <translation>按鍵設置</translation>
    </message>
    <message>
        <source>Key settings</source>
        <translation>按鍵設置</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>備註</translation>
    </message>
    <message>
        <source>Enable shortcut keys</source>
        <translation>啟用快捷鍵</translation>
    </message>
    <message>
        <source>Reset shortcut settings</source>
        <translation>恢復默認快捷鍵</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Already occupied by other software</source>
        <translation>已被其他軟件佔用</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>未設置</translation>
    </message>
    <message>
        <source>None</source>
        <translation>無</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>提問</translation>
    </message>
    <message>
        <source>The hotkey you set have already been occupied by &quot;%1&quot;. Are you sure to replace it?</source>
        <translation>您設置的快捷鍵已被「%1」佔用，確定要替換嗎？</translation>
    </message>
</context>
<context>
    <name>QuotFutureView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Bid</source>
        <translation>買盤</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>賣盤</translation>
    </message>
</context>
<context>
    <name>QuotView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開盤</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交額</translation>
    </message>
    <message>
        <source>Bid</source>
        <translation>買盤</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>賣盤</translation>
    </message>
    <message>
        <source>Bid Brokers</source>
        <translation>買盤經紀</translation>
    </message>
    <message>
        <source>Ask Brokers</source>
        <translation>賣盤經紀</translation>
    </message>
</context>
<context>
    <name>QuotViewB</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Bid</source>
        <translation>買盤</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>賣盤</translation>
    </message>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開盤</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交額</translation>
    </message>
    <message>
        <source>Bid Brokers</source>
        <translation>買盤經紀</translation>
    </message>
    <message>
        <source>Ask Brokers</source>
        <translation>賣盤經紀</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>成交額</translation>
    </message>
</context>
<context>
    <name>QuotViewC</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Bid</source>
        <translation>買盤</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>賣盤</translation>
    </message>
</context>
<context>
    <name>QuotViewL</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開盤</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交額</translation>
    </message>
    <message>
        <source>Bid</source>
        <translation>買盤</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>賣盤</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>成交額</translation>
    </message>
</context>
<context>
    <name>AddGroupNameConfig</name>
    <message>
        <location filename="../work/main/src/quotepages/AddGroupNameConfig.cpp" line="87"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/AddGroupNameConfig.cpp" line="88"/>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/AddGroupNameConfig.cpp" line="90"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/AddGroupNameConfig.cpp" line="91"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/AddGroupNameConfig.cpp" line="98"/>
        <source>Name is Null,Please enter a group name</source>
        <translation>名稱為空，請輸入分組名稱</translation>
    </message>
</context>
<context>
    <name>AddGroupNameConfigDialog</name>
    <message>
        <location filename="../work/main/src/quotepages/AddGroupNameConfig.cpp" line="120"/>
        <location filename="../work/main/src/quotepages/AddGroupNameConfig.cpp" line="141"/>
        <source>Add Groups</source>
        <translation>添加分組</translation>
    </message>
</context>
<context>
    <name>CWatchListCommonModel</name>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="164"/>
        <source>Delay</source>
        <translation>延時</translation>
    </message>
</context>
<context>
    <name>CWatchListCommonView</name>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="519"/>
        <source>Seq</source>
        <translation>序號</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="519"/>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="519"/>
        <source>Price</source>
        <translation>最新價</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="519"/>
        <source>Change</source>
        <translation>漲跌</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="519"/>
        <source>Change%</source>
        <translation>漲跌幅</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="520"/>
        <source>Bid Vol</source>
        <translation>買量</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="520"/>
        <source>Bid</source>
        <translation>買價</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="520"/>
        <source>Ask Vol</source>
        <translation>賣量</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="520"/>
        <source>Ask</source>
        <translation>賣價</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="520"/>
        <source>Close</source>
        <translation>昨收</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="521"/>
        <source>Open</source>
        <translation>開盤</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="521"/>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="521"/>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="521"/>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="521"/>
        <source>OpenInterest</source>
        <translation>持倉量</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="522"/>
        <source>Increase</source>
        <translation>增倉</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="522"/>
        <source>Prev Settle</source>
        <translation>昨結算</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="522"/>
        <source>Expiration Date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="522"/>
        <source>FND</source>
        <translation>首次通知日</translation>
    </message>
</context>
<context>
    <name>CWatchListQuoteView</name>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="550"/>
        <source>Seq</source>
        <translation>序號</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="550"/>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="550"/>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="550"/>
        <source>Price</source>
        <translation>最新價</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="550"/>
        <source>Change</source>
        <translation>漲跌</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="551"/>
        <source>Change%</source>
        <translation>漲跌幅</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="551"/>
        <source>Bid Vol</source>
        <translation>買量</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="551"/>
        <source>Bid</source>
        <translation>買價</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="551"/>
        <source>Ask Vol</source>
        <translation>賣量</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="551"/>
        <source>Ask</source>
        <translation>賣價</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="552"/>
        <source>Close</source>
        <translation>昨收</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="552"/>
        <source>Open</source>
        <translation>開盤</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="552"/>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="552"/>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="552"/>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="553"/>
        <source>OpenInterest</source>
        <translation>持倉量</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="553"/>
        <source>Increase</source>
        <translation>增倉</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="553"/>
        <source>Prev Settle</source>
        <translation>昨結算</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="553"/>
        <source>Expiration Date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="553"/>
        <source>FND</source>
        <translation>首次通知日</translation>
    </message>
</context>
<context>
    <name>CWatchListViewBase</name>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="459"/>
        <source>The selected content will be deleted from this group. Do you want to delete the selected?</source>
        <translation>所選內容將從該分組中刪除，確定刪除所選內容嗎？</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="460"/>
        <source>The current group is the default group. Deleting the selected content in this group will synchronize to other groups.Do you want to delete the selected content?</source>
        <translation>當前分組為默認分組，在此分組中刪除所選內容將同步到其他分組。確定刪除所選內容嗎？</translation>
    </message>
</context>
<context>
    <name>CcustomizeQuote</name>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="197"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="385"/>
        <source>All(%1)</source>
        <translation>全部(%1)</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="524"/>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="538"/>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="659"/>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="666"/>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="524"/>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="538"/>
        <source>Only eight groups can be added !</source>
        <translation>最多只能添加八個分組！</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="543"/>
        <source>Duplicate naming, Please enter a group name </source>
        <translation>名稱重複，請重新輸入分組名稱</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="575"/>
        <source>Question</source>
        <translation>詢問</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="576"/>
        <source>Do you want to delete Groups?After the group is deleted, the self selection in the group will only exist in the default group</source>
        <translation>確定刪除分組嗎？刪除後，該分組內的自選只保留在默認分組中</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="659"/>
        <source>Group name is empty !</source>
        <translation>分組名稱為空！</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="666"/>
        <source>Duplicate group name !</source>
        <translation>分組名稱重複！</translation>
    </message>
</context>
<context>
    <name>CQuoteService</name>
    <message>
        <location filename="../../src/quotepages/QuoteService.cpp" line="200"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location filename="../../src/quotepages/QuoteService.cpp" line="201"/>
        <source>WatchLists</source>
        <translation>自選</translation>
    </message>
    <message>
        <location filename="../../src/quotepages/QuoteService.cpp" line="202"/>
        <source>Futures</source>
        <translation>期貨</translation>
    </message>
    <message>
        <location filename="../../src/quotepages/QuoteService.cpp" line="203"/>
        <source>Option</source>
        <translation>期權</translation>
    </message>
    <message>
        <location filename="../../src/quotepages/QuoteService.cpp" line="204"/>
        <source>Stock</source>
        <translation>股票</translation>
    </message>
    <message>
        <location filename="../../src/quotepages/QuoteService.cpp" line="206"/>
        <source>Expand</source>
        <translation>展開</translation>
    </message>
    <message>
        <location filename="../../src/quotepages/QuoteService.cpp" line="206"/>
        <source>Hide</source>
        <translation>隱藏</translation>
    </message>
    <message>
        <location filename="../../src/quotepages/QuoteService.cpp" line="339"/>
        <source>Current futures don&apos;t show all</source>
        <translation>當前期貨未全部顯示</translation>
    </message>
</context>
<context>
    <name>COptionQuote</name>
    <message>
        <location filename="../../src/quotepages/OptionQuote.cpp" line="26"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>QuotOptionView</name>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="168"/>
        <source>Series</source>
        <translation>系列</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="169"/>
        <source>Month</source>
        <translation>月份</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="170"/>
        <source>Show Counts</source>
        <translation>顯示數量</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="171"/>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="172"/>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="173"/>
        <source>Bid</source>
        <translation>買價</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="173"/>
        <source>Ask</source>
        <translation>賣價</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="173"/>
        <source>Last</source>
        <translation>最新價</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="173"/>
        <source>Strike</source>
        <translation>行使價</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="336"/>
        <source>IV</source>
        <translation>隱含波動率</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="338"/>
        <source>Ask Size</source>
        <translation>賣量</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="338"/>
        <source>Bid Size</source>
        <translation>買量</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="339"/>
        <source>Ask Price</source>
        <translation>賣價</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="339"/>
        <source>Bid Price</source>
        <translation>買價</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="346"/>
        <source>LatestPrice</source>
        <translation>最新價</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="347"/>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="348"/>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="349"/>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="350"/>
        <source>OpenInterest</source>
        <translation>未平倉合約</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="350"/>
        <source>Open Interest</source>
        <translation>未平倉合約</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="351"/>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="222"/>
        <source>Strike Price</source>
        <translation>行使價</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="356"/>
        <source>Underlyer</source>
        <translation>標的</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="356"/>
        <source>Price</source>
        <translation>價格</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="357"/>
        <source>Expiration Date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="357"/>
        <source>Change</source>
        <translation>漲跌</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="357"/>
        <source>Change(%)</source>
        <translation>漲跌(%)</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="360"/>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="360"/>
        <source>Position</source>
        <translation>持倉</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="360"/>
        <source>Delta</source>
        <translation>Delta</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="360"/>
        <source>Exposure</source>
        <translation>風險敞口</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="367"/>
        <source>call</source>
        <translation>認購</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="367"/>
        <source>put</source>
        <translation>認沽</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="380"/>
        <source>Underlier</source>
        <translation>標的系列</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="381"/>
        <source>Contract Month</source>
        <translation>合約月份</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="385"/>
        <source>Quote Request</source>
        <translation>詢價</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="386"/>
        <source>Call</source>
        <translation>認購</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="387"/>
        <source>Put</source>
        <translation>認沽</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="632"/>
        <source>&lt;font color = #546484&gt;%1&lt;/font&gt;</source>
        <translation>&lt;font color = #546484&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="633"/>
        <source>&lt;font color = #121C32&gt;%1&lt;/font&gt;</source>
        <translation>&lt;font color = #121C32&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="632"/>
        <source>&lt;font color = #62699D&gt;%1&lt;/font&gt;</source>
        <translation>&lt;font color = #62699D&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="633"/>
        <source>&lt;font color = #FFFFFF&gt;%1&lt;/font&gt;</source>
        <translation>&lt;font color = #FFFFFF&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="636"/>
        <source>( %1 %2 )</source>
        <translation>( %1 %2 )</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="636"/>
        <source>exposure on</source>
        <translation>敞口計於</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="719"/>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="719"/>
        <source>Please select option symbol!</source>
        <translation>請選擇期權合約！</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="739"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="739"/>
        <source>Please control the frequency of your inquiry to more than one minute!</source>
        <translation>請控制詢價頻率，間隔一分鐘以上！</translation>
    </message>
</context>
<context>
    <name>CCustomTradeTabBar</name>
    <message>
        <source>Futures</source>
        <translation>期貨</translation>
    </message>
    <message>
        <source>Multi Charts</source>
        <translation>多圖表</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>期權</translation>
    </message>
    <message>
        <source>Multi Quote</source>
        <translation>多行情</translation>
    </message>
    <message>
        <source>Chart Trade</source>
        <translation>圖表交易</translation>
    </message>
    <message>
        <source>Flash Trade</source>
        <translation>閃電交易</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>模塊</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>模板</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>CustomTemplateAction</name>
    <message>
        <source>Futures</source>
        <translation>期貨</translation>
    </message>
    <message>
        <source>Multi Charts</source>
        <translation>多圖表</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>期權</translation>
    </message>
    <message>
        <source>Multi Quote</source>
        <translation>多行情</translation>
    </message>
    <message>
        <source>Chart Trade</source>
        <translation>圖表交易</translation>
    </message>
    <message>
        <source>Flash Trade</source>
        <translation>閃電交易</translation>
    </message>
</context>
<context>
    <name>CustomTemplateMenu</name>
    <message>
        <source>Template Manage</source>
        <translation>模板管理</translation>
    </message>
</context>
<context>
    <name>CCustomButtonsWidget</name>
    <message>
        <source>Save Template</source>
        <translation>儲存模板</translation>
    </message>
    <message>
        <source>Template Manage</source>
        <translation>模板管理</translation>
    </message>
    <message>
        <source>ToolBox</source>
        <translation>工具箱</translation>
    </message>
    <message>
        <source>Monitor Window</source>
        <translation>監控視窗</translation>
    </message>
</context>
<context>
    <name>CustomTool</name>
    <message>
        <source>Mini 
Quote</source>
        <translation>迷你
行情</translation>
    </message>
    <message>
        <source>K-line</source>
        <translation>K線</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>期權</translation>
    </message>
    <message>
        <source>WatchLists</source>
        <translation>自選</translation>
    </message>
    <message>
        <source>Trade</source>
        <translation>交易</translation>
    </message>
    <message>
        <source>Algo</source>
        <translation>演算法</translation>
    </message>
    <message>
        <source>One Click</source>
        <translation>一鍵交易</translation>
    </message>
    <message>
        <source>Flash
Order</source>
        <translation>閃電
下單</translation>
    </message>
    <message>
        <source>Chart
Trade</source>
        <translation>圖表
交易</translation>
    </message>
    <message>
        <source>Combo
trade</source>
        <translation>組合
交易</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>訂單</translation>
    </message>
    <message>
        <source>History</source>
        <translation>歷史</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>帳戶</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>持倉</translation>
    </message>
    <message>
        <source>Account
Trade</source>
        <translation>帳戶
交易</translation>
    </message>
    <message>
        <source>Order
Depth</source>
        <translation>委託
深度</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>時鐘</translation>
    </message>
    <message>
        <source>Tick
Chart</source>
        <translation>逐筆
走勢</translation>
    </message>
    <message>
        <source>Close
Position</source>
        <translation>平倉</translation>
    </message>
    <message>
        <source>ToolBox</source>
        <translation>工具箱</translation>
    </message>
</context>
<context>
    <name>CCustomTabWidget</name>
    <message>
        <source>The window is too small for the whole layout. Left out: %1.</source>
        <translation>視窗太小，無法放下整個版面。未放入：%1。</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between the names of the views left out</extracomment>
        <translation>、</translation>
    </message>
    <message>
        <source>Add Template</source>
        <translation>新增模板</translation>
    </message>
    <message>
        <source>A maximum of 6 custom templates can be created!</source>
        <translation>最多只能建立6個自訂模板！</translation>
    </message>
    <message>
        <source>Trade</source>
        <translation>交易</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Do you want to override the current template layout?</source>
        <translation>是否覆蓋目前的模板佈局？</translation>
    </message>
</context>
<context>
    <name>CMiniViewHotkeys</name>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The shortcut key does not take effect, because there are multiple controls that the shortcut key can take effect, which may cause misoperation</source>
        <translation>快捷鍵不生效，因為有多個控件可以響應該快捷鍵，可能導致誤操作</translation>
    </message>
</context>
<context>
    <name>MiniClockView</name>
    <message>
        <source>Clock</source>
        <translation>時鐘</translation>
    </message>
</context>
<context>
    <name>TemplateSave</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>備註</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save Template</source>
        <translation>保存模板</translation>
    </message>
    <message>
        <source>Template name is empty!</source>
        <translation>模板名稱為空！</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>詢問</translation>
    </message>
    <message>
        <source>Template name already exists, do you want to override it?</source>
        <translation>模板名稱已存在，是否覆蓋？</translation>
    </message>
    <message>
        <source>Template name already exists</source>
        <translation>模板名稱已存在</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Failed to save the template.</source>
        <translation>保存模板失敗。</translation>
    </message>
</context>
<context>
    <name>TemplateControl</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Num</source>
        <translation>序號</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>備註</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>應用</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Template Manage</source>
        <translation>模板管理</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Do you want to delete templates?</source>
        <translation>是否刪除模板？</translation>
    </message>
</context>
<context>
    <name>CCustomTabPopup</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Futures</source>
        <translation>期貨</translation>
    </message>
    <message>
        <source>Multi-Quote</source>
        <translation>多行情</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>期權</translation>
    </message>
    <message>
        <source>Risk Template</source>
        <translation>風控模板</translation>
    </message>
    <message>
        <source>Stock Template</source>
        <translation>股票模板</translation>
    </message>
    <message>
        <source>Chart Trade</source>
        <translation>圖表交易</translation>
    </message>
    <message>
        <source>Flash Trade</source>
        <translation>閃電交易</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>模塊</translation>
    </message>
</context>
<context>
    <name>CAlgoTradeView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>MO</source>
        <translation>市價單</translation>
    </message>
    <message>
        <source>Trigger By Raise</source>
        <translation>升觸發</translation>
    </message>
    <message>
        <source>Trigger By Fall</source>
        <translation>跌觸發</translation>
    </message>
    <message>
        <source>SLO</source>
        <translation>止損限價</translation>
    </message>
    <message>
        <source>SMO</source>
        <translation>止損市價</translation>
    </message>
    <message>
        <source>TSO</source>
        <translation>追蹤止損</translation>
    </message>
    <message>
        <source>BBO</source>
        <translation>BBO</translation>
    </message>
    <message>
        <source>LO</source>
        <translation>限價單</translation>
    </message>
    <message>
        <source>AO</source>
        <translation>AO</translation>
    </message>
    <message>
        <source>OCO</source>
        <translation>二擇一</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未生效</translation>
    </message>
    <message>
        <source>L/S Sell</source>
        <translation>長/短賣</translation>
    </message>
    <message>
        <source>Pre/Post</source>
        <translation>盤前/盤後</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>買入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>賣出</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>持倉:</translation>
    </message>
    <message>
        <source>Trigger.P</source>
        <translation>觸發價</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>價格</translation>
    </message>
    <message>
        <source>Profit</source>
        <translation>止盈價</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>止損價</translation>
    </message>
    <message>
        <source>Toler</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步長</translation>
    </message>
    <message>
        <source>NO T+1 permission!</source>
        <translation>沒有T+1權限!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易服務器未連接</translation>
    </message>
    <message>
        <source>The securities code is empty!</source>
        <translation>證券代碼為空!</translation>
    </message>
    <message>
        <source>Failed to obtain market information, unable to trade!</source>
        <translation>獲取行情資訊失敗，無法交易!</translation>
    </message>
    <message>
        <source>Failed to obtain user information</source>
        <translation>獲取用戶信息失敗</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Long Sell</source>
        <translation>長賣</translation>
    </message>
    <message>
        <source>Short Sell</source>
        <translation>賣空</translation>
    </message>
    <message>
        <source>Term of validity error!</source>
        <translation>有效期錯誤!</translation>
    </message>
    <message>
        <source>The quantity is empty!</source>
        <translation>數量為空！</translation>
    </message>
    <message>
        <source>The number must be an integral multiple of the number of shares per hand!</source>
        <translation>數量必須是每手股數的整數倍!</translation>
    </message>
    <message>
        <source>Price invalid!</source>
        <translation>價格無效！</translation>
    </message>
    <message>
        <source>Vaild date is holiday!</source>
        <translation>有效日期為假期！</translation>
    </message>
    <message>
        <source>TolerPrice must be greater than 0!</source>
        <translation>容差必須大於0！</translation>
    </message>
    <message>
        <source>Toler price invalid!</source>
        <translation>容差價格無效!</translation>
    </message>
    <message>
        <source>Trigger price invalid!</source>
        <translation>觸發價格無效!</translation>
    </message>
    <message>
        <source>Rise triggered, trigger price must be higher than current price!</source>
        <translation>上漲觸發，觸發價必須高於當前價!</translation>
    </message>
    <message>
        <source>Fall triggered, trigger price must be lower than current price!</source>
        <translation>下跌觸發，觸發價必須低於當前價!</translation>
    </message>
    <message>
        <source>The trigger price must be lower than the current price!</source>
        <translation>觸發價必須低於現價！</translation>
    </message>
    <message>
        <source>The trigger price must be higher than the current price!</source>
        <translation>觸發價必須高於現價！</translation>
    </message>
    <message>
        <source>Step price invalid!</source>
        <translation>步長價格無效!</translation>
    </message>
    <message>
        <source>Step price must be higher than 0!</source>
        <translation>步長價格必須大於0!</translation>
    </message>
    <message>
        <source>position is 0 or direction error!</source>
        <translation>持倉為0或方向錯誤!</translation>
    </message>
    <message>
        <source>Loss price invalid!</source>
        <translation>止損價格無效!</translation>
    </message>
    <message>
        <source>Profit price invalid!</source>
        <translation>止盈價格無效!</translation>
    </message>
    <message>
        <source>Profit price must be higher than open price!</source>
        <translation>止盈價必須高於開倉價!</translation>
    </message>
    <message>
        <source>Loss price must be lower than open price!</source>
        <translation>止損價必須低於開倉價!</translation>
    </message>
    <message>
        <source>Profit price must be lower than open price!</source>
        <translation>止盈價必須低於開倉價!</translation>
    </message>
    <message>
        <source>Loss price must be higher than open price!</source>
        <translation>止損價必須高於開倉價!</translation>
    </message>
    <message>
        <source>The Profit price must be lower than the current price</source>
        <translation>止盈價必須低於當前價</translation>
    </message>
    <message>
        <source>The Loss price must be higher than the current price</source>
        <translation>止損價必須高於當前價</translation>
    </message>
    <message>
        <source>The Profit price must be higher than the current price</source>
        <translation>止盈價必須高於當前價</translation>
    </message>
    <message>
        <source>The Loss price must be lower than the current price</source>
        <translation>止損價必須低於當前價</translation>
    </message>
    <message>
        <source>The current position is long and cannot be bought!</source>
        <translation>當前為多頭持倉，不能買入！</translation>
    </message>
    <message>
        <source>The current position is short and cannot be sold!</source>
        <translation>當前為空頭持倉，不能賣出！</translation>
    </message>
    <message>
        <source>No position, no trading!</source>
        <translation>沒有持倉，不能交易！</translation>
    </message>
    <message>
        <source>No trade type!</source>
        <translation>沒有交易類型!</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Open position</source>
        <translation>開倉</translation>
    </message>
    <message>
        <source>Close position</source>
        <translation>平倉</translation>
    </message>
    <message>
        <source>Close today position</source>
        <translation>平今</translation>
    </message>
</context>
<context>
    <name>CTradeDiaolog</name>
    <message>
        <source>Algo</source>
        <translation>演算法</translation>
    </message>
</context>
<context>
    <name>ControlDelegate</name>
    <message>
        <source>Change Order</source>
        <translation>改單</translation>
    </message>
    <message>
        <source>Cancel Order</source>
        <translation>撤單</translation>
    </message>
    <message>
        <source>Active Order</source>
        <translation>生效訂單</translation>
    </message>
    <message>
        <source>Inactive Order</source>
        <translation>失效訂單</translation>
    </message>
</context>
<context>
    <name>CModifyInputView</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>賬戶</translation>
    </message>
    <message>
        <source>OrderNo</source>
        <translation>訂單號</translation>
    </message>
    <message>
        <source>Trigger.P</source>
        <translation>觸發價</translation>
    </message>
    <message>
        <source>Toler</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步長</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>價格</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>止損</translation>
    </message>
    <message>
        <source>Profit</source>
        <translation>止盈</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Modification is not supported!</source>
        <translation>不支持改單！</translation>
    </message>
    <message>
        <source>Failed to find this order(%1) info.</source>
        <translation>找不到該訂單(%1)的信息。</translation>
    </message>
    <message>
        <source>This order(%1) doesn&apos;t be allowed to modify.</source>
        <translation>該訂單(%1)不允許改單。</translation>
    </message>
    <message>
        <source>Term of validity error!</source>
        <translation>有效期錯誤！</translation>
    </message>
    <message>
        <source>The number must be more than the filled quantity!</source>
        <translation>數量必須大於已成交數量！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The number of broken stock order must be less than number of shares each hand!</source>
        <translation>碎股訂單數量必須小於每手股數！</translation>
    </message>
    <message>
        <source>The number must be an integral multiple of the number of shares per hand!</source>
        <translation>數量必須是每手股數的整數倍！</translation>
    </message>
    <message>
        <source>The quantity is empty!</source>
        <translation>數量為空！</translation>
    </message>
    <message>
        <source>Trigger price invalid!</source>
        <translation>觸發價無效！</translation>
    </message>
    <message>
        <source>TolerPrice must be greater than 0!</source>
        <translation>容差價必須大於0！</translation>
    </message>
    <message>
        <source>Tolerance price invalid!</source>
        <translation>容差價無效！</translation>
    </message>
    <message>
        <source>Rise triggered, trigger price should be higher than the current price!</source>
        <translation>升觸發，觸發價應高於現價！</translation>
    </message>
    <message>
        <source>Fall trigger, trigger price should be lower than current price!</source>
        <translation>跌觸發，觸發價應低於現價！</translation>
    </message>
    <message>
        <source>Step price invalid!</source>
        <translation>步長價無效！</translation>
    </message>
    <message>
        <source>Step price must be higher than 0!</source>
        <translation>步長價必須大於0！</translation>
    </message>
    <message>
        <source>Tracking stop loss selling, trigger price must be lower than current price!</source>
        <translation>追蹤止損賣出，觸發價必須低於現價！</translation>
    </message>
    <message>
        <source>Tracking stop loss buying, trigger price must be higher than current price!</source>
        <translation>追蹤止損買入，觸發價必須高於現價！</translation>
    </message>
    <message>
        <source>Loss price invalid!</source>
        <translation>止損價無效！</translation>
    </message>
    <message>
        <source>Profit price invalid!</source>
        <translation>止盈價無效！</translation>
    </message>
    <message>
        <source>Profit price must be lower than Loss price!</source>
        <translation>止盈價必須低於止損價！</translation>
    </message>
    <message>
        <source>Profit price must be lower than open price!</source>
        <translation>止盈價必須低於開倉價！</translation>
    </message>
    <message>
        <source>Loss price must be higher than open price!</source>
        <translation>止損價必須高於開倉價！</translation>
    </message>
    <message>
        <source>Profit price must be lower than current price!</source>
        <translation>止盈價必須低於現價！</translation>
    </message>
    <message>
        <source>Loss price must be higher than current price!</source>
        <translation>止損價必須高於現價！</translation>
    </message>
    <message>
        <source>Profit price must be higher than Loss price!</source>
        <translation>止盈價必須高於止損價！</translation>
    </message>
    <message>
        <source>Profit price must be higher than open price!</source>
        <translation>止盈價必須高於開倉價！</translation>
    </message>
    <message>
        <source>Loss price must be lower than open price!</source>
        <translation>止損價必須低於開倉價！</translation>
    </message>
    <message>
        <source>Profit price must be higher than current price!</source>
        <translation>止盈價必須高於現價！</translation>
    </message>
    <message>
        <source>Loss price must be lower than current price!</source>
        <translation>止損價必須低於現價！</translation>
    </message>
    <message>
        <source>Price invalid!</source>
        <translation>價格無效！</translation>
    </message>
    <message>
        <source>The trigger price must be lower than the current price!</source>
        <translation>觸發價必須低於現價！</translation>
    </message>
    <message>
        <source>The trigger price must be higher than the current price!</source>
        <translation>觸發價必須高於現價！</translation>
    </message>
    <message>
        <source>The Profit price must be lower than the current price</source>
        <translation>止盈價必須低於現價</translation>
    </message>
    <message>
        <source>The Loss price must be higher than the current price</source>
        <translation>止損價必須高於現價</translation>
    </message>
    <message>
        <source>The Profit price must be higher than the current price</source>
        <translation>止盈價必須高於現價</translation>
    </message>
    <message>
        <source>The Loss price must be lower than the current price</source>
        <translation>止損價必須低於現價</translation>
    </message>
</context>
<context>
    <name>CMiniModifyOrderView</name>
    <message>
        <source>Change Order</source>
        <translation>改單</translation>
    </message>
</context>
<context>
    <name>CCancelInputView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Don&apos;t show it again</source>
        <translation>不再提示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>OrderNo</source>
        <translation>訂單號</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>賬戶</translation>
    </message>
    <message>
        <source>Failed to obtain user information</source>
        <translation>獲取用戶信息失敗</translation>
    </message>
    <message>
        <source>Failed to find this order(%1) info.</source>
        <translation>找不到該訂單(%1)的信息。</translation>
    </message>
    <message>
        <source>This order(%1) doesn&apos;t be allowed to cancel.</source>
        <translation>該訂單(%1)不允許撤單。</translation>
    </message>
</context>
<context>
    <name>CMiniCancelView</name>
    <message>
        <source>Cancel Order</source>
        <translation>撤單</translation>
    </message>
</context>
<context>
    <name>COrderFormUpWidget</name>
    <message>
        <source>Pending</source>
        <translation>待處理</translation>
    </message>
    <message>
        <source>Queue</source>
        <translation>排隊</translation>
    </message>
    <message>
        <source>Part fill</source>
        <translation>部分成交</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>全部成交</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>已撤單</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未生效</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>拒絕</translation>
    </message>
    <message>
        <source> Inative-algo</source>
        <translation> 未生效條件單</translation>
    </message>
    <message>
        <source>Pending Submit</source>
        <translation>待提交</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>All Cancel</source>
        <translation>全部撤單</translation>
    </message>
    <message>
        <source>All Effective</source>
        <translation>全部生效</translation>
    </message>
    <message>
        <source>All Expired</source>
        <translation>全部失效</translation>
    </message>
    <message>
        <source>SelectAll</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>Cancel Selected</source>
        <translation>取消全選</translation>
    </message>
</context>
<context>
    <name>CGridorderview</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>OrderNo</source>
        <translation>訂單號</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <source>SymbolName</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>數量</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>價格</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Filled Avg.Price</source>
        <translation>成交均價</translation>
    </message>
    <message>
        <source>Filled Qty</source>
        <translation>成交數量</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <source>Created Time</source>
        <translation>創建時間</translation>
    </message>
    <message>
        <source>Updated Time</source>
        <translation>更新時間</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>有效期</translation>
    </message>
    <message>
        <source>ExpiryDate</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>Runner</source>
        <translation>下單人</translation>
    </message>
    <message>
        <source>Order Type</source>
        <translation>訂單類型</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>TransactionNo</source>
        <translation>成交號</translation>
    </message>
    <message>
        <source>Completed Time</source>
        <translation>成交時間</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易伺服器未連接</translation>
    </message>
    <message>
        <source>Cancel selected orders?</source>
        <translation>撤銷所選訂單？</translation>
    </message>
    <message>
        <source>Active selected orders?</source>
        <translation>生效所選訂單？</translation>
    </message>
    <message>
        <source>Inactive selected orders?</source>
        <translation>失效所選訂單？</translation>
    </message>
    <message>
        <source>Cancel all order?</source>
        <translation>確定撤銷全部訂單？</translation>
    </message>
</context>
<context>
    <name>Currentorderviewb</name>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>No cancel all order permission!</source>
        <translation>沒有全部撤單的權限！</translation>
    </message>
    <message>
        <source>No active all order permission!</source>
        <translation>沒有全部生效的權限！</translation>
    </message>
    <message>
        <source>No inactive all order permission!</source>
        <translation>沒有全部失效的權限！</translation>
    </message>
</context>
<context>
    <name>COrderView</name>
    <message>
        <source>Day Orders</source>
        <translation>當日訂單</translation>
    </message>
</context>
<context>
    <name>CTradeInputView2</name>
    <message>
        <source>ALO</source>
        <translation>競價限價盤</translation>
    </message>
    <message>
        <source>AO</source>
        <translation>競價盤</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>可買</translation>
    </message>
    <message>
        <source>ELO</source>
        <translation>增強限價盤</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Failed to obtain market information, unable to trade!</source>
        <translation>獲取行情資訊失敗，無法交易!</translation>
    </message>
    <message>
        <source>Failed to obtain user information</source>
        <translation>獲取用戶信息失敗</translation>
    </message>
    <message>
        <source>Fall triggered, trigger price must be lower than current price!</source>
        <translation>跌破觸發，觸發價必須低於現價!</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未激活</translation>
    </message>
    <message>
        <source>L/S Sell</source>
        <translation>長/短賣</translation>
    </message>
    <message>
        <source>LO</source>
        <translation>限價單</translation>
    </message>
    <message>
        <source>Long Sell</source>
        <translation>長賣</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>買入</translation>
    </message>
    <message>
        <source>Marketable</source>
        <translation>可賣</translation>
    </message>
    <message>
        <source>NO T+1 permission!</source>
        <translation>沒有T+1權限!</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Odd Lot</source>
        <translation>碎股盤</translation>
    </message>
    <message>
        <source>Pre/Post</source>
        <translation>盤前/盤後</translation>
    </message>
    <message>
        <source>Price invalid!</source>
        <translation>價格無效！</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>價格</translation>
    </message>
    <message>
        <source>Rise triggered, trigger price must be higher than current price!</source>
        <translation>升破觸發，觸發價必須高於現價!</translation>
    </message>
    <message>
        <source>Short Sell</source>
        <translation>沽空</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>賣出</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>Term of validity error!</source>
        <translation>有效期錯誤!</translation>
    </message>
    <message>
        <source>The number must be an integral multiple of the number of shares per hand!</source>
        <translation>數量必須是每手股數的整數倍!</translation>
    </message>
    <message>
        <source>The number of broken stock order must be less than number of shares each hand</source>
        <translation>碎股數量必須少於每手股數</translation>
    </message>
    <message>
        <source>The quantity is empty!</source>
        <translation>數量為空！</translation>
    </message>
    <message>
        <source>The securities code is empty!</source>
        <translation>證券代碼為空!</translation>
    </message>
    <message>
        <source>Toler price invalid!</source>
        <translation>容差價無效!</translation>
    </message>
    <message>
        <source>Toler</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>TolerPrice must be greater than 0!</source>
        <translation>容差價必須大於0！</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易服務器未連接</translation>
    </message>
    <message>
        <source>Trigger By Fall</source>
        <translation>跌觸發</translation>
    </message>
    <message>
        <source>Trigger By Raise</source>
        <translation>升觸發</translation>
    </message>
    <message>
        <source>Trigger price invalid!</source>
        <translation>觸發價無效!</translation>
    </message>
    <message>
        <source>Trigger.P</source>
        <translation>觸發價</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>Vaild date is holiday!</source>
        <translation>有效日期為假期！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
</context>
<context>
    <name>miniTradingView</name>
    <message>
        <source>Trade</source>
        <translation>交易</translation>
    </message>
</context>
<context>
    <name>CMiniAlgoTradeView</name>
    <message>
        <source>Algo Order</source>
        <translation>算法單</translation>
    </message>
</context>
<context>
    <name>TradeBaseWidget</name>
    <message>
        <source>Buy</source>
        <translation>買入</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>賣出</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>市價</translation>
    </message>
    <message>
        <source>Account %1: the order %2 %3 %4 @ %5 was sent; the order for %6 was not sent.</source>
        <translation>賬戶%1：訂單 %2 %3 %4 @ %5 已發送；%6 的訂單未發送。</translation>
    </message>
    <message>
        <source>Account %1: the order %2 %3 %4 @ %5 was sent; the order for %6 was refused: %7 (code %8).</source>
        <translation>賬戶%1：訂單 %2 %3 %4 @ %5 已發送；%6 的訂單被拒絕：%7（錯誤碼 %8）。</translation>
    </message>
    <message>
        <source>Account %1: the order %2 %3 %4 @ %5 (order number %6) was sent; the order for %7 was refused: %8 (code %9).</source>
        <translation>賬戶%1：訂單 %2 %3 %4 @ %5（訂單號 %6）已發送；%7 的訂單被拒絕：%8（錯誤碼 %9）。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
</context>
<context>
    <name>CQuoteStatusModel</name>
    <message>
        <source>Lift</source>
        <translation>高水</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>低水</translation>
    </message>
</context>
<context>
    <name>COptionQuoteModel</name>
    <message>
        <source>portfolio delta:</source>
        <translation>組合Delta：</translation>
    </message>
</context>
<context>
    <name>CLoginDataManager</name>
    <message>
        <source>ALL</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>The maximum number of  items has been exceeded! Please Delete one before add.</source>
        <translation>已超過最大數量！請先刪除一項再添加。</translation>
    </message>
</context>
<context>
    <name>CCustomerCenterSession</name>
    <message>
        <source>Service response failed</source>
        <translation>服務響應失敗</translation>
    </message>
    <message>
        <source>Failed to send request</source>
        <translation>發送請求失敗</translation>
    </message>
</context>
<context>
    <name>CCustomerReceiveSession</name>
    <message>
        <source>Service response failed</source>
        <translation>服務響應失敗</translation>
    </message>
</context>
<context>
    <name>CDuvParseMsg</name>
    <message>
        <source>Service response failed</source>
        <translation>服務響應失敗</translation>
    </message>
</context>
<context>
    <name>CDuvSendSession</name>
    <message>
        <source>Failed to send request</source>
        <translation>發送請求失敗</translation>
    </message>
</context>
<context>
    <name>TVCommunicate</name>
    <message>
        <source>buy</source>
        <translation>買入</translation>
    </message>
    <message>
        <source>sell</source>
        <translation>賣出</translation>
    </message>
    <message>
        <source>orderNo:%1, %2, quantity:%3, filled:%4, price:%5, date:%6</source>
        <translation>訂單號：%1，%2，數量：%3，已成交：%4，價格：%5，日期：%6</translation>
    </message>
</context>
<context>
    <name>AccountViewA</name>
    <message>
        <source>Currency</source>
        <translation>幣種</translation>
    </message>
    <message>
        <source>Margin Level</source>
        <translation>保證金水平</translation>
    </message>
    <message>
        <source>Intial Trade Limit</source>
        <translation>日初交易限額</translation>
    </message>
    <message>
        <source>Trading Limit</source>
        <translation>交易限額</translation>
    </message>
    <message>
        <source>Credit Limit</source>
        <translation>信用額度</translation>
    </message>
    <message>
        <source>P/L</source>
        <translation>盈虧</translation>
    </message>
    <message>
        <source>Cash Balance</source>
        <translation>現金結餘</translation>
    </message>
    <message>
        <source>BOD Cash Balance</source>
        <translation>日初現金結餘</translation>
    </message>
    <message>
        <source>Required Margin</source>
        <translation>所需保證金</translation>
    </message>
    <message>
        <source>M.Margin</source>
        <translation>維持保證金</translation>
    </message>
    <message>
        <source>Margin Call</source>
        <translation>追加保證金</translation>
    </message>
    <message>
        <source>Net Asset value</source>
        <translation>資產淨值</translation>
    </message>
    <message>
        <source>Withdrawable Balance</source>
        <translation>可取餘額</translation>
    </message>
    <message>
        <source>Deposit Amt</source>
        <translation>存入金額</translation>
    </message>
    <message>
        <source>Withdraw Amt</source>
        <translation>取出金額</translation>
    </message>
    <message>
        <source>Hold Amt</source>
        <translation>凍結金額</translation>
    </message>
    <message>
        <source>Updated Time</source>
        <translation>更新時間</translation>
    </message>
</context>
<context>
    <name>MiniAccountView</name>
    <message>
        <source>AccountInfo</source>
        <translation>賬戶信息</translation>
    </message>
</context>
<context>
    <name>MiniPositionView</name>
    <message>
        <source>Position</source>
        <translation>持倉</translation>
    </message>
</context>
<context>
    <name>MiniOpenClosePositionView</name>
    <message>
        <source>Close Position</source>
        <translation>平倉</translation>
    </message>
</context>
<context>
    <name>OpenClosePositionView</name>
    <message>
        <source>Account</source>
        <translation>賬戶</translation>
    </message>
    <message>
        <source>TranNo</source>
        <translation>成交編號</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>數量</translation>
    </message>
    <message>
        <source>Open Price</source>
        <translation>開倉價</translation>
    </message>
    <message>
        <source>Close Price</source>
        <translation>平倉價</translation>
    </message>
    <message>
        <source>P/L</source>
        <translation>盈虧</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>幣種</translation>
    </message>
    <message>
        <source>Closing time</source>
        <translation>平倉時間</translation>
    </message>
</context>
<context>
    <name>ChartsView</name>
    <message>
        <source> long </source>
        <translation> 多 </translation>
    </message>
    <message>
        <source> short </source>
        <translation> 空 </translation>
    </message>
    <message>
        <source> hand</source>
        <translation> 手</translation>
    </message>
    <message>
        <source>hand</source>
        <translation>手</translation>
    </message>
</context>
<context>
    <name>COneClickTradeInputView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>持倉:</translation>
    </message>
    <message>
        <source>Unrealized P/L:</source>
        <translation>未實現盈虧：</translation>
    </message>
    <message>
        <source>KeepCenter</source>
        <translation>保持居中</translation>
    </message>
    <message>
        <source>DoubleClick</source>
        <translation>雙擊</translation>
    </message>
    <message>
        <source>No T+1 permission!</source>
        <translation>沒有T+1權限！</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The securities code is empty!</source>
        <translation>證券代碼為空!</translation>
    </message>
    <message>
        <source>Failed to obtain market information, unable to trade!</source>
        <translation>獲取行情資訊失敗，無法交易!</translation>
    </message>
    <message>
        <source>Failed to obtain user information</source>
        <translation>獲取用戶信息失敗</translation>
    </message>
    <message>
        <source>The quantity is empty!</source>
        <translation>數量為空！</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>買入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>賣出</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>long</source>
        <translation>多頭</translation>
    </message>
    <message>
        <source>short</source>
        <translation>空頭</translation>
    </message>
    <message>
        <source>Do you want to cancel %1 direction orders?</source>
        <translation>是否撤銷%1方向的訂單？</translation>
    </message>
    <message>
        <source>Do you want to cancel all %1 direction orders?</source>
        <translation>是否撤銷%1方向的全部訂單？</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易服務器未連接</translation>
    </message>
</context>
<context>
    <name>miniOneCliceTradeView</name>
    <message>
        <source>One Click</source>
        <translation>一鍵交易</translation>
    </message>
    <message>
        <source>Only supports futures!</source>
        <translation>僅支持期貨！</translation>
    </message>
</context>
<context>
    <name>miniFlashOrderView</name>
    <message>
        <source>Flash Order</source>
        <translation>閃電下單</translation>
    </message>
</context>
<context>
    <name>SingleTradeInputView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>買</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>賣</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未激活</translation>
    </message>
    <message>
        <source>LongSell/ShortSell</source>
        <translation>長沽/短沽</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>可買</translation>
    </message>
    <message>
        <source>Marketable</source>
        <translation>可賣</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>價格</translation>
    </message>
    <message>
        <source>LO</source>
        <translation>限價單</translation>
    </message>
    <message>
        <source>AO</source>
        <translation>競價盤</translation>
    </message>
    <message>
        <source>MO</source>
        <translation>市價單</translation>
    </message>
    <message>
        <source>ELO</source>
        <translation>增強限價盤</translation>
    </message>
    <message>
        <source>Odd Lot</source>
        <translation>碎股盤</translation>
    </message>
    <message>
        <source>ALO</source>
        <translation>競價限價盤</translation>
    </message>
    <message>
        <source>No T+1 permission!</source>
        <translation>沒有T+1權限!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The securities code is empty!</source>
        <translation>證券代碼為空!</translation>
    </message>
    <message>
        <source>Failed to obtain market information, unable to trade!</source>
        <translation>獲取行情資訊失敗，無法交易!</translation>
    </message>
    <message>
        <source>Failed to obtain user information</source>
        <translation>獲取用戶信息失敗</translation>
    </message>
    <message>
        <source>The number of broken stock order must be less than number of shares each hand</source>
        <translation>碎股數量必須少於每手股數</translation>
    </message>
    <message>
        <source>The quantity is empty!</source>
        <translation>數量為空！</translation>
    </message>
    <message>
        <source>The number must be an integral multiple of the number of shares per hand!</source>
        <translation>數量必須是每手股數的整數倍!</translation>
    </message>
    <message>
        <source>Price invalid!</source>
        <translation>價格無效！</translation>
    </message>
    <message>
        <source>Vaild date is holiday!</source>
        <translation>有效日期為假期！</translation>
    </message>
    <message>
        <source>Term of validity error!</source>
        <translation>有效期錯誤!</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>買入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>賣出</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Short Sell</source>
        <translation>賣空</translation>
    </message>
    <message>
        <source>Long Sell</source>
        <translation>長賣</translation>
    </message>
</context>
<context>
    <name>ComboTradeInputView</name>
    <message>
        <source>The account, a leg&apos;s symbol or a leg&apos;s quote changed while the question was open (%1 %2/%3; now %4 %5/%6).</source>
        <translation>詢問期間賬戶、某一腿的代碼或行情已改變（%1 %2/%3；現為 %4 %5/%6）。</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易服務器未連接</translation>
    </message>
</context>
<context>
    <name>MiniComboTradingView</name>
    <message>
        <source>ComboTrade</source>
        <translation>組合交易</translation>
    </message>
</context>
<context>
    <name>CHisOrderWidget</name>
    <message>
        <source>OrderNo</source>
        <translation>訂單號</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <source>Symbol Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>數量</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>價格</translation>
    </message>
    <message>
        <source>Filled Qty</source>
        <translation>成交數量</translation>
    </message>
    <message>
        <source>Filled Price</source>
        <translation>成交價</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>Created Time</source>
        <translation>創建時間</translation>
    </message>
    <message>
        <source>Update Time</source>
        <translation>更新時間</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>有效期</translation>
    </message>
    <message>
        <source>Expiry Date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>OrderType</source>
        <translation>訂單類型</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
</context>
<context>
    <name>CHisTransWidget</name>
    <message>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <source>Symbol Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Filled Qty</source>
        <translation>成交數量</translation>
    </message>
    <message>
        <source>Filled Price</source>
        <translation>成交價</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>Create Time</source>
        <translation>成交時間</translation>
    </message>
    <message>
        <source>TransNo</source>
        <translation>成交號</translation>
    </message>
    <message>
        <source>OrderNo</source>
        <translation>訂單號</translation>
    </message>
</context>
<context>
    <name>CHisOrdersFilterWidget</name>
    <message>
        <source>Begin Date</source>
        <translation>開始日期</translation>
    </message>
    <message>
        <source>End Date</source>
        <translation>結束日期</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>查詢</translation>
    </message>
    <message>
        <source>You can only query data for %1 days at most</source>
        <translation>最多只能查詢%1天的數據</translation>
    </message>
    <message>
        <source>Begin date cannot be later than end date</source>
        <translation>開始日期不能晚於結束日期</translation>
    </message>
</context>
<context>
    <name>CHisGridorderview</name>
    <message>
        <source>OrderNo</source>
        <translation>訂單號</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <source>SymbolName</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>數量</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>價格</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Filled Price</source>
        <translation>成交價</translation>
    </message>
    <message>
        <source>Filled Qty</source>
        <translation>成交數量</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <source>Created Time</source>
        <translation>創建時間</translation>
    </message>
    <message>
        <source>Updated Time</source>
        <translation>更新時間</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>有效期</translation>
    </message>
    <message>
        <source>ExpiryDate</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>Runner</source>
        <translation>下單人</translation>
    </message>
    <message>
        <source>Order Type</source>
        <translation>訂單類型</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>TransactionNo</source>
        <translation>成交號</translation>
    </message>
    <message>
        <source>Completed Time</source>
        <translation>成交時間</translation>
    </message>
    <message>
        <source>ClientID</source>
        <translation>客戶號</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>賬戶</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>備註</translation>
    </message>
    <message>
        <source>Export order</source>
        <translation>導出訂單</translation>
    </message>
    <message>
        <source>The file is open, please close the file first!</source>
        <translation>文件已打開，請先關閉文件！</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
</context>
<context>
    <name>TransOrderWidget</name>
    <message>
        <source>TransactionNo</source>
        <translation>成交號</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <source>SymbolName</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Filled Qty</source>
        <translation>成交數量</translation>
    </message>
    <message>
        <source>Filled Price</source>
        <translation>成交價</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>Completed Time</source>
        <translation>成交時間</translation>
    </message>
    <message>
        <source>OrderNo</source>
        <translation>訂單號</translation>
    </message>
</context>
<context>
    <name>HistoryOrderView</name>
    <message>
        <source>History</source>
        <translation>歷史</translation>
    </message>
</context>
<context>
    <name>CAccountDataView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>幣種</translation>
    </message>
    <message>
        <source>Net Asset value</source>
        <translation>資產淨值</translation>
    </message>
    <message>
        <source>Trading Limit</source>
        <translation>交易限額</translation>
    </message>
    <message>
        <source>P/L</source>
        <translation>盈虧</translation>
    </message>
    <message>
        <source>Cash Balance</source>
        <translation>現金結餘</translation>
    </message>
    <message>
        <source>BOD Cash Balance</source>
        <translation>日初現金結餘</translation>
    </message>
    <message>
        <source>Required Margin</source>
        <translation>所需保證金</translation>
    </message>
    <message>
        <source>M.Margin</source>
        <translation>維持保證金</translation>
    </message>
    <message>
        <source>Margin Call</source>
        <translation>追加保證金</translation>
    </message>
    <message>
        <source>Margin Level</source>
        <translation>保證金水平</translation>
    </message>
    <message>
        <source>Deposit Amt</source>
        <translation>存入金額</translation>
    </message>
    <message>
        <source>Withdraw Amt</source>
        <translation>取出金額</translation>
    </message>
    <message>
        <source>Hold Amt</source>
        <translation>凍結金額</translation>
    </message>
    <message>
        <source>Withdrawable Balance</source>
        <translation>可取餘額</translation>
    </message>
    <message>
        <source>Credit Limit</source>
        <translation>信用額度</translation>
    </message>
</context>
<context>
    <name>CPositionWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>持倉</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>訂單</translation>
    </message>
    <message>
        <source>Transaction</source>
        <translation>成交</translation>
    </message>
    <message>
        <source>Multi-currency</source>
        <translation>多幣種</translation>
    </message>
    <message>
        <source>History Orders</source>
        <translation>歷史訂單</translation>
    </message>
    <message>
        <source>History Trans</source>
        <translation>歷史成交</translation>
    </message>
</context>
<context>
    <name>CMiniAccountTrade</name>
    <message>
        <source>Account Trade</source>
        <translation>賬戶交易</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>CContractinDiglog</name>
    <message>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代碼</translation>
    </message>
    <message>
        <source>Underlying</source>
        <translation>標的</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <source>First Trading Day</source>
        <translation>首個交易日</translation>
    </message>
    <message>
        <source>LTD</source>
        <translation>最後交易日</translation>
    </message>
    <message>
        <source>First Delivery Day</source>
        <translation>首個交割日</translation>
    </message>
    <message>
        <source>Last Delivery Day</source>
        <translation>最後交割日</translation>
    </message>
    <message>
        <source>FND</source>
        <translation>首次通知日</translation>
    </message>
    <message>
        <source>Last Notice Day</source>
        <translation>最後通知日</translation>
    </message>
    <message>
        <source>ContractSize</source>
        <translation>合約規模</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>貨幣</translation>
    </message>
    <message>
        <source>I.Margin</source>
        <translation>初始保證金</translation>
    </message>
    <message>
        <source>M.Margin</source>
        <translation>維持保證金</translation>
    </message>
    <message>
        <source>Minmum Fluctuation</source>
        <translation>最小變動價位</translation>
    </message>
    <message>
        <source>To Expiry</source>
        <translation>距到期日</translation>
    </message>
    <message>
        <source>Trade Period</source>
        <translation>交易時段</translation>
    </message>
    <message>
        <source>Contract Info</source>
        <translation>合約信息</translation>
    </message>
</context>
<context>
    <name>CStatisticsView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Delayed at least 15 minutes</source>
        <translation>延時至少15分鐘</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The selected group contains the default group. After deleting the selected content from the default group, it will be synchronized to other groups. Do you want to delete the selected ?</source>
        <translation>所選分組包含默認分組，從默認分組刪除所選內容後將同步到其他分組。確定刪除所選內容嗎？</translation>
    </message>
    <message>
        <source>The selected content will be deleted from this group. Do you want to delete the selected?</source>
        <translation>所選內容將從該分組中刪除。確定刪除所選內容嗎？</translation>
    </message>
</context>
<context>
    <name>CTickDetailedDialog</name>
    <message>
        <source>History Ticker</source>
        <translation>歷史成交</translation>
    </message>
</context>
<context>
    <name>COrderDepthView</name>
    <message>
        <source>Bid Vol</source>
        <translation>買量</translation>
    </message>
    <message>
        <source>Bid Price</source>
        <translation>買價</translation>
    </message>
    <message>
        <source>Ask Price</source>
        <translation>賣價</translation>
    </message>
    <message>
        <source>Ask Vol</source>
        <translation>賣量</translation>
    </message>
</context>
<context>
    <name>COrderDepthMenu</name>
    <message>
        <source>Indicates the depth mode</source>
        <translation>逐筆深度模式</translation>
    </message>
    <message>
        <source>Basic display mode</source>
        <translation>基本顯示模式</translation>
    </message>
    <message>
        <source>Distributed display mode</source>
        <translation>分佈顯示模式</translation>
    </message>
</context>
<context>
    <name>QuoteRequestView</name>
    <message>
        <location filename="../../src/infoviews/QuoteRequestView.cpp" line="73"/>
        <source>Bid Price</source>
        <translation>買價</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuoteRequestView.cpp" line="74"/>
        <source>Ask Price</source>
        <translation>賣價</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuoteRequestView.cpp" line="75"/>
        <source>Both Sides</source>
        <translation>雙邊</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuoteRequestView.cpp" line="76"/>
        <source>Request</source>
        <translation>詢價</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuoteRequestView.cpp" line="119"/>
        <source>symbol cannot be empty</source>
        <translation>代碼不能為空</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuoteRequestView.cpp" line="124"/>
        <source>Inquiry quantity must be greater than 0</source>
        <translation>詢價數量必須大於0</translation>
    </message>
</context>
<context>
    <name>MiniQuoteRequestView</name>
    <message>
        <location filename="../../src/infoviews/QuoteRequestView.cpp" line="155"/>
        <source>Quote Request</source>
        <translation>詢價</translation>
    </message>
</context>
<context>
    <name>MiniQuotOptionView</name>
    <message>
        <location filename="../../src/infoviews/MiniQuotOptionView.cpp" line="38"/>
        <source>Option Quote</source>
        <translation>期權報價</translation>
    </message>
</context>
<context>
    <name>CMiniOptionalView</name>
    <message>
        <location filename="../../src/infoviews/MiniOptionalView.cpp" line="32"/>
        <source>WatchLists</source>
        <translation>自選</translation>
    </message>
</context>
<context>
    <name>TickChartView</name>
    <message>
        <source>Time=%1 Price=%2 Volume=%3</source>
        <translation>時間=%1 價格=%2 成交量=%3</translation>
    </message>
</context>
<context>
    <name>CandlestickChartWidget</name>
    <message>
        <source>Order %1 can no longer be changed.</source>
        <translation>訂單 %1 已不能改單。</translation>
    </message>
    <message>
        <source>Order %1 can no longer be cancelled.</source>
        <translation>訂單 %1 已不能撤單。</translation>
    </message>
    <message>
        <source>Order %1 can no longer be activated.</source>
        <translation>訂單 %1 已不能生效。</translation>
    </message>
    <message>
        <source>Order %1 can no longer be deactivated.</source>
        <translation>訂單 %1 已不能失效。</translation>
    </message>
    <message>
        <source> long </source>
        <translation> 多 </translation>
    </message>
    <message>
        <source> short </source>
        <translation> 空 </translation>
    </message>
    <message>
        <source> hand</source>
        <translation> 手</translation>
    </message>
    <message>
        <source>hand</source>
        <translation>手</translation>
    </message>
</context>
<context>
    <name>CEntryOrderWdgt</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>價格</translation>
    </message>
    <message>
        <source>Latest</source>
        <translation>最新價</translation>
    </message>
    <message>
        <source>Bid1</source>
        <translation>買一</translation>
    </message>
    <message>
        <source>Ask1</source>
        <translation>賣一</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>止損</translation>
    </message>
    <message>
        <source>Toler</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>Profit</source>
        <translation>止盈</translation>
    </message>
    <message>
        <source>Follow Bid 1</source>
        <translation>跟買一價</translation>
    </message>
    <message>
        <source>Follow Ask 1</source>
        <translation>跟賣一價</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Price invalid!</source>
        <translation>價格無效！</translation>
    </message>
    <message>
        <source>Loss price invalid!</source>
        <translation>止損價格無效!</translation>
    </message>
    <message>
        <source>Profit price invalid!</source>
        <translation>止盈價格無效!</translation>
    </message>
    <message>
        <source>Tolerance price invalid!</source>
        <translation>容差價無效！</translation>
    </message>
    <message>
        <source>Profit price must be higher than open price!</source>
        <translation>止盈價必須高於開倉價!</translation>
    </message>
    <message>
        <source>Loss price must be lower than open price!</source>
        <translation>止損價必須低於開倉價!</translation>
    </message>
    <message>
        <source>Profit price must be lower than open price!</source>
        <translation>止盈價必須低於開倉價!</translation>
    </message>
    <message>
        <source>Loss price must be higher than open price!</source>
        <translation>止損價必須高於開倉價!</translation>
    </message>
</context>
<context>
    <name>CDrawTradingTradeWdgt</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>持倉:</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>P/L:</source>
        <translation>盈虧:</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>反手</translation>
    </message>
    <message>
        <source>Colse All</source>
        <translation>全部平倉</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>買入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>賣出</translation>
    </message>
    <message>
        <source>BBO</source>
        <translation>BBO</translation>
    </message>
    <message>
        <source>Bid1:</source>
        <translation>買一:</translation>
    </message>
    <message>
        <source> / Ask1:</source>
        <translation> / 賣一:</translation>
    </message>
    <message>
        <source>Unsupported symbol</source>
        <translation>不支援的代碼</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易服務器未連接</translation>
    </message>
    <message>
        <source>The securities code is empty!</source>
        <translation>證券代碼為空!</translation>
    </message>
    <message>
        <source>Failed to obtain market information, unable to trade!</source>
        <translation>獲取行情資訊失敗，無法交易!</translation>
    </message>
    <message>
        <source>Failed to obtain user information</source>
        <translation>獲取用戶信息失敗</translation>
    </message>
    <message>
        <source>The quantity is empty!</source>
        <translation>數量為空！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>CBuyButton</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>CBuySellWidget</name>
    <message>
        <source>%1 emptied while the question was open.</source>
        <translation>詢問期間%1已無掛單。</translation>
    </message>
    <message>
        <source>Sell 1</source>
        <translation>賣一</translation>
    </message>
    <message>
        <source>Buy 1</source>
        <translation>買一</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Market Sell 1 No pending orders</source>
        <translation>市場賣一無掛單</translation>
    </message>
    <message>
        <source>Market Buy 1 No pending orders</source>
        <translation>市場買一無掛單</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易服務器未連接</translation>
    </message>
    <message>
        <source>Lock status, can not add order</source>
        <translation>鎖定狀態，不能下單</translation>
    </message>
    <message>
        <source>The securities code is empty!</source>
        <translation>證券代碼為空!</translation>
    </message>
    <message>
        <source>Failed to obtain market information, unable to trade!</source>
        <translation>獲取行情資訊失敗，無法交易!</translation>
    </message>
    <message>
        <source>Failed to obtain user information</source>
        <translation>獲取用戶信息失敗</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>LO</source>
        <translation>限價單</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>買入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>賣出</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
</context>
<context>
    <name>CUpQuoteMainPage</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Chart Trade</source>
        <translation>圖表交易</translation>
    </message>
    <message>
        <source>Chart Trade:Long</source>
        <translation>圖表交易:買入</translation>
    </message>
    <message>
        <source>Chart Trade:Short</source>
        <translation>圖表交易:賣出</translation>
    </message>
</context>
<context>
    <name>CMiniChartTradeView</name>
    <message>
        <source>Chart Trade</source>
        <translation>圖表交易</translation>
    </message>
</context>
</TS>
