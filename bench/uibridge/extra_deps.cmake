# The order road's benchmark is a program of its own (each bench program has
# its own main): bench_uibridge_orders from orders/*.cpp.
file(GLOB _order_bench_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/orders/*.cpp)
if(_order_bench_src)
  add_executable(bench_uibridge_orders ${_order_bench_src})
  target_link_libraries(bench_uibridge_orders PRIVATE uibridge)
endif()
